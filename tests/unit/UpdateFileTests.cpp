// The update-file parser, the date rule for news versions, the address rule, and the request
// the check makes (address, user agent, language header).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VendorSite.h"
#include "updates/NewsNavigation.h"
#include "updates/UpdateFile.h"
#include "updates/UpdateSignature.h"
#include "updates/UpgradeCheck.h"

using namespace rw;

namespace {

const std::string kMarker = "{C476BF3C-A85C-4C00-96A4-6F39C301010F}";
constexpr VersionQuad kRunning = kRunningVersion;  // 2.1.0.13021

struct ParseCase {
    const char* name;
    std::string body;
    const char* key;
    VersionQuad running;
    HResult result;
    VersionQuad version;
    std::uint32_t type;
    std::wstring url;
};

std::string File(const std::string& entries) {
    return "<html>" + kMarker + "\n" + entries + "\n</html>\n";
}

std::vector<ParseCase> Cases() {
    const std::wstring url = L"http://example.test/download";
    return {
        {"optional upgrade", File("P:PRODUCT_V1\t2.1.0.13022\tO\thttp://example.test/download"), kProductEntryKey,
         kRunning, kUpdateEntryFound, PackVersion(2, 1, 0, 13022), UPGRADE_TYPE_OPTIONAL, url},
        {"required upgrade", File("P:PRODUCT_V1\t3.0.0.1\tR\thttp://example.test/download"), kProductEntryKey, kRunning,
         kUpdateEntryFound, PackVersion(3, 0, 0, 1), UPGRADE_TYPE_REQUIRED, url},
        {"end of support", File("P:PRODUCT_V1\t3.0.0.1 X http://example.test/download"), kProductEntryKey, kRunning,
         kUpdateEntryFound, PackVersion(3, 0, 0, 1), UPGRADE_TYPE_UNSUPPORTED, url},
        {"running version is not newer", File("P:PRODUCT_V1\t2.1.0.13021\tO\thttp://example.test/download"),
         kProductEntryKey, kRunning, kUpdateEntryNotNewer, kRunning, 0, L""},
        {"older version keeps only the version", File("P:PRODUCT_V1\t1.0.0.0\tO\thttp://x.test/"), kProductEntryKey,
         kRunning, kUpdateEntryNotNewer, PackVersion(1, 0, 0, 0), 0, L""},
        {"marker missing", "\nP:PRODUCT_V1\t3.0.0.0\tO\thttp://x.test/\n", kProductEntryKey, kRunning,
         kUpdateMarkerMissing, 0, 0, L""},
        {"marker in another case", "{c476bf3c-a85c-4c00-96a4-6f39c301010f}\nP:PRODUCT_V1\t3.0.0.0\tO\thttp://x.test/",
         kProductEntryKey, kRunning, kUpdateMarkerMissing, 0, 0, L""},
        {"key missing", File("P:NEWS_V1\t2026.1.1.1\tO\thttp://x.test/"), kProductEntryKey, kRunning, kUpdateKeyMissing,
         0, 0, L""},
        {"key on the first line", "P:PRODUCT_V1\t3.0.0.0\tO\thttp://x.test/\n" + kMarker, kProductEntryKey, kRunning,
         kUpdateKeyMissing, 0, 0, L""},
        {"key without its TAB", File("P:PRODUCT_V1 3.0.0.0\tO\thttp://x.test/"), kProductEntryKey, kRunning,
         kUpdateKeyMissing, 0, 0, L""},
        {"lower-case letter", File("P:PRODUCT_V1\t3.0.0.0\to\thttp://x.test/"), kProductEntryKey, kRunning,
         kUpdateEntryMalformed, PackVersion(3, 0, 0, 0), 0, L""},
        {"unknown letter", File("P:PRODUCT_V1\t3.0.0.0\tQ\thttp://x.test/"), kProductEntryKey, kRunning,
         kUpdateEntryMalformed, PackVersion(3, 0, 0, 0), 0, L""},
        {"three-part version", File("P:PRODUCT_V1\t3.0.0\tO\thttp://x.test/"), kProductEntryKey, kRunning,
         kUpdateEntryMalformed, 0, 0, L""},
        {"only white space after the key", kMarker + "\nP:PRODUCT_V1\t  \r\n", kProductEntryKey, kRunning,
         kUpdateEntryMalformed, 0, 0, L""},
        {"no type letter", kMarker + "\nP:PRODUCT_V1\t3.0.0.0   ", kProductEntryKey, kRunning, kUpdateEntryMalformed,
         PackVersion(3, 0, 0, 0), 0, L""},
        {"part above 65535 taken modulo", File("P:PRODUCT_V1\t65538.1.0.13022\tO\thttp://x.test/"), kProductEntryKey,
         kRunning, kUpdateEntryFound, PackVersion(2, 1, 0, 13022), UPGRADE_TYPE_OPTIONAL, L"http://x.test/"},
        {"characters after the fourth number skipped", File("P:PRODUCT_V1\t2.1.0.13022beta\tO\thttp://x.test/"),
         kProductEntryKey, kRunning, kUpdateEntryFound, PackVersion(2, 1, 0, 13022), UPGRADE_TYPE_OPTIONAL,
         L"http://x.test/"},
        {"CR LF line ends", "<p>" + kMarker + "</p>\r\nP:PRODUCT_V1\t2.2.0.1\tO\thttps://x.test/a?b=1\r\nmore\r\n",
         kProductEntryKey, kRunning, kUpdateEntryFound, PackVersion(2, 2, 0, 1), UPGRADE_TYPE_OPTIONAL,
         L"https://x.test/a?b=1"},
        {"file ends after the letter", kMarker + "\nP:PRODUCT_V1\t2.2.0.1\tO\t", kProductEntryKey, kRunning,
         kUpdateEntryFound, PackVersion(2, 2, 0, 1), UPGRADE_TYPE_OPTIONAL, L""},
        {"file ends right on the letter", kMarker + "\nP:PRODUCT_V1\t2.2.0.1\tR", kProductEntryKey, kRunning,
         kUpdateEntryFound, PackVersion(2, 2, 0, 1), UPGRADE_TYPE_REQUIRED, L""},
        {"only the first entry counts",
         File("P:PRODUCT_V1\t2.2.0.1\tO\thttp://first.test/\nP:PRODUCT_V1\t9.0.0.0\tX\thttp://second.test/"),
         kProductEntryKey, kRunning, kUpdateEntryFound, PackVersion(2, 2, 0, 1), UPGRADE_TYPE_OPTIONAL,
         L"http://first.test/"},
        {"news against 0.0.0.0", File("P:NEWS_V1\t2026.12.1.1\tO\thttp://x.test/news"), kNewsEntryKey, 0,
         kUpdateEntryFound, PackVersion(2026, 12, 1, 1), UPGRADE_TYPE_OPTIONAL, L"http://x.test/news"},
        {"news 0.0.0.0 is not new", File("P:NEWS_V1\t0.0.0.0\tO\thttp://x.test/news"), kNewsEntryKey, 0,
         kUpdateEntryNotNewer, 0, 0, L""},
        {"file: address counts as none", File("P:PRODUCT_V1\t2.2.0.1\tO\tfile:///C:/Windows/calc.exe"),
         kProductEntryKey, kRunning, kUpdateEntryFound, PackVersion(2, 2, 0, 1), UPGRADE_TYPE_OPTIONAL, L""},
        {"UNC address counts as none", File("P:PRODUCT_V1\t2.2.0.1\tO\t\\\\server\\share\\setup.exe"), kProductEntryKey,
         kRunning, kUpdateEntryFound, PackVersion(2, 2, 0, 1), UPGRADE_TYPE_OPTIONAL, L""},
        {"no key", File("P:PRODUCT_V1\t2.2.0.1\tO\thttp://x.test/"), nullptr, kRunning, kE_POINTER, 0, 0, L""},
    };
}

class ParseUpdateEntryTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseUpdateEntryTest, ReadsTheEntry) {
    const ParseCase& c = GetParam();
    UpdateRecord record{L"stale", 77, 3};
    const HResult hr =
        ParseUpdateEntry(reinterpret_cast<const std::uint8_t*>(c.body.data()), c.body.size(), c.key, c.running, record);
    EXPECT_EQ(hr, c.result);
    EXPECT_EQ(record.version, c.version);
    EXPECT_EQ(record.type, c.type);
    EXPECT_EQ(record.url, c.url);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseUpdateEntryTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(ParseUpdateEntry, NoBodyAndBodyOnlySearchedWithinItsLength) {
    UpdateRecord record;
    EXPECT_EQ(ParseUpdateEntry(nullptr, 0, kProductEntryKey, kRunning, record), kUpdateNoBody);
    // The entry lies beyond the given length: not seen.
    const std::string body = kMarker + "\nP:PRODUCT_V1\t2.2.0.1\tO\thttp://x.test/";
    const auto* data = reinterpret_cast<const std::uint8_t*>(body.data());
    EXPECT_EQ(ParseUpdateEntry(data, kMarker.size() + 3, kProductEntryKey, kRunning, record), kUpdateKeyMissing);
    EXPECT_EQ(ParseUpdateEntry(data, kMarker.size() - 1, kProductEntryKey, kRunning, record), kUpdateMarkerMissing);
}

TEST(ParseUpdateEntry, LongAddressIsCutAt2081Characters) {
    for (size_t length : {size_t{2081}, size_t{2082}, size_t{5000}}) {
        const std::string address = "http://x.test/" + std::string(length - 14, 'a');
        const std::string body = File("P:PRODUCT_V1\t2.2.0.1\tO\t" + address);
        UpdateRecord record;
        ASSERT_EQ(ParseUpdateEntry(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), kProductEntryKey,
                                   kRunning, record),
                  kUpdateEntryFound);
        EXPECT_EQ(record.url.size(), std::min<size_t>(length, kUpdateUrlMaxRead)) << length;
    }
}

TEST(SanitiseDateVersion, LaterThanTomorrowIsZero) {
    // 2026-12-09 07:30 UTC: tomorrow is 2026.12.10.0.
    const std::int64_t now = 1796801400;
    struct {
        VersionQuad in, out;
    } cases[] = {
        {PackVersion(2026, 12, 9, 5), PackVersion(2026, 12, 9, 5)},
        {PackVersion(2026, 12, 10, 0), PackVersion(2026, 12, 10, 0)},
        {PackVersion(2026, 12, 10, 1), 0},
        {PackVersion(2099, 1, 1, 1), 0},
        {0, 0},
        {kRunning, kRunning},
    };
    for (const auto& c : cases) EXPECT_EQ(SanitiseDateVersion(c.in, now), c.out) << std::hex << c.in;
    // Tomorrow crosses a year and a leap day.
    EXPECT_EQ(SanitiseDateVersion(PackVersion(2027, 1, 1, 0), 1798718400 /* 2026-12-31 12:00 */),
              PackVersion(2027, 1, 1, 0));
    EXPECT_EQ(SanitiseDateVersion(PackVersion(2028, 2, 29, 0), 1835352000 /* 2028-02-28 12:00 */),
              PackVersion(2028, 2, 29, 0));
    EXPECT_EQ(SanitiseDateVersion(PackVersion(2028, 3, 1, 0), 1835352000), 0u);
}

TEST(IsWebAddress, OnlyHttpAndHttpsWithAHost) {
    struct {
        const wchar_t* address;
        bool web;
    } cases[] = {
        {L"http://example.test/news", true},
        {L"HTTPS://example.test", true},
        {L"http://127.0.0.1:8321/products/?a=b", true},
        {L"", false},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"\\\\server\\share\\x.exe", false},
        {L"ftp://example.test/", false},
        {L"javascript:alert(1)", false},
        {L"http://", false},
        {L"http:///path", false},
        {L"https://?q", false},
        {L"http:\\\\server\\share", false},
        {L"http://\\\\server\\share", false},
        {L"example.test/news", false},
        {L"mailto:someone@example.test", false},
        // A user name or password shows one host and opens another; an "@" later is fine.
        {L"http://user:pass@evil.test/", false},
        {L"https://example.test@evil.test", false},
        {L"http://example.test/a@b?c=d@e", true},
        // Control characters anywhere.
        {L"http://example.test/a\tb", false},
        {L"http://example.test/\x7f", false},
        {L"http://example.test/\x85", false},
        {L"http://exam\nple.test/", false},
        {L"http://example.test/caf\u00e9", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << std::string(c.address, c.address + wcslen(c.address));
    // The cap: 2082 characters at most.
    const std::wstring base = L"http://example.test/";
    EXPECT_TRUE(IsWebAddress(base + std::wstring(kUpdateUrlCapacity - 1 - base.size(), L'a')));
    EXPECT_FALSE(IsWebAddress(base + std::wstring(kUpdateUrlCapacity - base.size(), L'a')));
}

TEST(UpgradeRequest, AddressAgentAndLanguage) {
    EXPECT_EQ(UpdateFileAddress(),
              std::wstring(VendorBaseAddress()) + L"/products/Restwell/downloads/?ver=2.1.0.13021");
    EXPECT_EQ(BuildUserAgent(L"Quillfen", L"Restwell", L"2.1", "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.1)"),
              L"Quillfen_Restwell/2.1 (compatible; MSIE 7.0; Windows NT 6.1)");
    EXPECT_EQ(BuildUserAgent(L"Quill fen", L"Rest well", L"2.1", "no platform part"), L"Quill_fen_Rest_well/2.1");
    EXPECT_EQ(BuildUserAgent(L"Quillfen", L"Restwell", L"2.1", "X (" + std::string(3000, 'a')).size(), 1023u);
    EXPECT_EQ(BuildAcceptLanguage(L"en", L"GB"), L"Accept-Language: en-GB\r\n");
    EXPECT_EQ(BuildAcceptLanguage(L"de", L""), L"Accept-Language: de\r\n");
}

TEST(UpgradeNoticeTexts, ByType) {
    UpdateRecord record{L"http://x.test/", PackVersion(2, 1, 0, 13022), UPGRADE_TYPE_OPTIONAL};
    NoticeTexts texts = NoticeTextsFor(record);
    EXPECT_EQ(texts.caption, L"Upgrade Available");
    EXPECT_NE(texts.message.find(L"download version 2.1.0.13022.</a>"), std::wstring::npos)
        << std::string(texts.message.begin(), texts.message.end());
    record.type = UPGRADE_TYPE_REQUIRED;
    texts = NoticeTextsFor(record);
    EXPECT_EQ(texts.caption, L"Upgrade Available");
    EXPECT_EQ(texts.message.rfind(L"IMPORTANT: A new version", 0), 0u);
    EXPECT_NE(texts.message.find(L"version 2.1.0.13022</a> and then click OK"), std::wstring::npos);
    record.type = UPGRADE_TYPE_UNSUPPORTED;
    texts = NoticeTextsFor(record);
    EXPECT_EQ(texts.caption, L"Program no longer supported");
    EXPECT_EQ(texts.message.rfind(L"IMPORTANT: This program is no longer supported", 0), 0u);
}

}  // namespace

namespace {

// The news window's browser: its own page and the frames in it load; links the user follows
// go to the user's browser; other schemes and new windows never load in it.
TEST(NewsNavigationRule, StaysOnTheWebAndSendsLinksOut) {
    using N = NewsNavigation;
    struct Case {
        const wchar_t* url;
        bool topLevel, ownPage;
        N expected;
    } cases[] = {
        {L"https://news.test/latest", true, true, N::Allow},
        {L"https://news.test/frame", false, false, N::Allow},
        {L"https://elsewhere.test/story", true, false, N::OpenInBrowser},
        {L"file:///C:/Windows/win.ini", true, true, N::Cancel},
        {L"file:///C:/Windows/win.ini", false, false, N::Cancel},
        {L"javascript:alert(1)", true, false, N::Cancel},
        {L"res://ieframe.dll/navcancl.htm", true, false, N::Cancel},
        {L"about:blank", false, false, N::Cancel},
        {L"http://user:pw@news.test/", true, true, N::Cancel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideNewsNavigation(c.url, c.topLevel, c.ownPage), c.expected)
            << std::string(c.url, c.url + wcslen(c.url));
    }
    EXPECT_EQ(DecideNewsNewWindow(L"https://news.test/popup"), N::OpenInBrowser);
    EXPECT_EQ(DecideNewsNewWindow(L"javascript:open()"), N::Cancel);
    EXPECT_EQ(DecideNewsNewWindow(L""), N::Cancel);
}

}  // namespace

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// The DER form openssl writes: two positive INTEGERs of at most 32 bytes (33 with the zero
// that keeps a high bit positive), nothing more.
TEST(UpdateSignature, DerToRAndS) {
    auto plain = EcdsaSignatureFromDer(Bytes({0x30, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x07}));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ((*plain)[31], 5);
    EXPECT_EQ((*plain)[63], 7);
    EXPECT_EQ((*plain)[0], 0);

    std::vector<std::uint8_t> full = {0x30, 0x45, 0x02, 0x21, 0x00};
    for (int i = 0; i < 32; ++i) full.push_back(static_cast<std::uint8_t>(0x80 + i));
    full.insert(full.end(), {0x02, 0x20});
    for (int i = 0; i < 32; ++i) full.push_back(static_cast<std::uint8_t>(i + 1));
    auto wide = EcdsaSignatureFromDer(full);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ((*wide)[0], 0x80);
    EXPECT_EQ((*wide)[31], 0x80 + 31);
    EXPECT_EQ((*wide)[32], 1);

    const std::vector<std::uint8_t> bad[] = {
        {},
        Bytes({0x30, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x07, 0x00}),  // trailing byte
        Bytes({0x30, 0x07, 0x02, 0x01, 0x05, 0x02, 0x01, 0x07}),        // length past the end
        Bytes({0x31, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x07}),        // not a sequence
        Bytes({0x30, 0x06, 0x02, 0x01, 0x85, 0x02, 0x01, 0x07}),        // negative
        Bytes({0x30, 0x07, 0x02, 0x02, 0x00, 0x05, 0x02, 0x01, 0x07}),  // a zero not needed
        Bytes({0x30, 0x05, 0x02, 0x00, 0x02, 0x01, 0x07}),              // empty integer
        Bytes({0x30, 0x81, 0x06, 0x02, 0x01, 0x05, 0x02, 0x01, 0x07}),  // long-form length
        Bytes({0x30, 0x03, 0x02, 0x01, 0x05}),                          // one integer
    };
    for (const auto& der : bad) EXPECT_FALSE(EcdsaSignatureFromDer(der).has_value()) << der.size();
    std::vector<std::uint8_t> tooLong = {0x30, 0x26, 0x02, 0x21, 0x01};
    tooLong.insert(tooLong.end(), 32, 0x11);
    tooLong.insert(tooLong.end(), {0x02, 0x01, 0x07});
    EXPECT_FALSE(EcdsaSignatureFromDer(tooLong).has_value());
}

TEST(UpdateSignature, PublicKeyText) {
    EXPECT_EQ(PublicKeyFromHex("04" + std::string(128, 'a')).size(), 65u);
    EXPECT_EQ(PublicKeyFromHex("04" + std::string(128, 'A'))[64], 0xAA);
    EXPECT_TRUE(PublicKeyFromHex("").empty());
    EXPECT_TRUE(PublicKeyFromHex("02" + std::string(128, 'a')).empty());  // not uncompressed
    EXPECT_TRUE(PublicKeyFromHex("04" + std::string(126, 'a')).empty());
    EXPECT_TRUE(PublicKeyFromHex("04" + std::string(127, 'a') + "g").empty());
    // The test builds compile in no key: no signature is asked for.
    EXPECT_TRUE(CompiledUpdateKey().empty());
}

}  // namespace

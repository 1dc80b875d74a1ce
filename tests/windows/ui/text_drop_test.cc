// Text conversion, message-box line breaks and the CF_HDROP data of drops
// and drags.
#include <gtest/gtest.h>

#include "win/ui/drop.h"
#include "win/ui/text.h"

namespace sektorix::win {
namespace {

// The literals are split after "\x9F" because a hex escape takes in every hex digit that follows,
// and the "e" would become part of it. The four-byte character becomes a surrogate pair in UTF-16.
TEST(TextTest, Utf8AndUtf16) {
  EXPECT_EQ(Wide("Gr\xC3\xBC\xC3\x9F"
                 "e \xF0\x9F\x98\x80"),
            L"Gr\u00fc\u00dfe \xD83D\xDE00");
  EXPECT_EQ(Utf8(L"Gr\u00fc\u00dfe \xD83D\xDE00"),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xF0\x9F\x98\x80");
  EXPECT_EQ(Wide("a\xFF"
                 "b"),
            L"a\uFFFDb");  // not UTF-8
  // A high surrogate without its partner has no UTF-8 form and becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(Utf8(std::wstring(L"a") + wchar_t(0xD800) + L"b"),
            "a\xEF\xBF\xBD"
            "b");
}

// CR and LF next to each other make one break in either order, and each left alone makes one too:
// "\n\r\n\r" gives two breaks, and so does "\r\r".
TEST(TextTest, MessageLinesAsTheSystemShowsThem) {
  struct Case {
    const char* text;
    const wchar_t* shown;
  } cases[] = {
      {"a\r\nb", L"a\r\nb"},         {"a\n\rb", L"a\r\nb"},
      {"a\rb", L"a\r\nb"},           {"a\nb", L"a\r\nb"},
      {"a\r\n\r\nb", L"a\r\n\r\nb"}, {"a\n\r\n\rb", L"a\r\n\r\nb"},
      {"a\r\rb", L"a\r\n\r\nb"},     {"\xC3\x84nderung\r", L"\u00c4nderung\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageLines(c.text), c.shown) << c.text;
}

TEST(DropTest, DropFilesCarryEveryPathWhole) {
  const std::vector<std::wstring> paths = {L"Z:\\tmp\\Gr\u00fc\u00dfe.bin",
                                           L"C:\\Program Files\\a b\\c.lci"};
  HGLOBAL block = MakeDropFiles(paths);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(DroppedPaths(static_cast<HDROP>(block)), paths);
  // DroppedPaths only reads the block, so freeing it is left to the caller.
  GlobalFree(block);
  EXPECT_TRUE(DroppedPaths(nullptr).empty());
}

TEST(DropTest, DataObjectOffersTheFilesAsHdrop) {
  IDataObject* data = NewFileDataObject({L"C:\\Temp\\1\\HALLO.BIN"});
  FORMATETC hdrop = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  FORMATETC text = {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->QueryGetData(&hdrop), S_OK);
  EXPECT_NE(data->QueryGetData(&text), S_OK);
  STGMEDIUM medium = {};
  ASSERT_EQ(data->GetData(&hdrop, &medium), S_OK);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  EXPECT_EQ(DroppedPaths(static_cast<HDROP>(medium.hGlobal)),
            std::vector<std::wstring>{L"C:\\Temp\\1\\HALLO.BIN"});
  ReleaseStgMedium(&medium);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC first = {};
  ULONG got = 0;
  EXPECT_EQ(formats->Next(1, &first, &got), S_OK);
  EXPECT_EQ(first.cfFormat, CF_HDROP);
  // CF_HDROP is the one format on offer, so a second Next has nothing to give.
  EXPECT_NE(formats->Next(1, &first, &got), S_OK);
  formats->Release();
  // A count of 0 shows that neither GetData nor the enumerator, both released by now, still holds
  // the object.
  EXPECT_EQ(data->Release(), 0u);
}

}  // namespace
}  // namespace sektorix::win

// The program's resources as Windows reads them from Quillora.exe: the version block through
// GetFileVersionInfoW, the group icon 101 and the manifest, and the exported cloud plug-in entries.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wine_test_support.h"

namespace {

// Builds the path of the program that sits next to this test program, because ProgramFolder is
// taken from this process's own module path.
std::wstring ProgramPath()
{
    return winetest::ProgramFolder() + L"Quillora.exe";
}

// Reads one key from the US English Unicode string table (040904b0) of a block already filled by
// GetFileVersionInfoW. An absent or empty value becomes "(missing)", so a failed comparison prints
// something readable.
std::wstring VersionString(const std::vector<char>& block, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return L"(missing)";
    return std::wstring(static_cast<const wchar_t*>(value));
}

// The first call's length counts the terminating NUL, so the string is sized one less. For
// example, "abc" gives 4 and a 3-character result.
std::wstring Wide(const char* utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(length - 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    return wide;
}

TEST(Resources, VersionBlockIsReadableWithTheProductsStrings)
{
    const std::wstring program = ProgramPath();
    DWORD ignored = 0;
    // A size of zero means the file carries no version resource. The second argument is only an
    // out value and is not used.
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version block";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    // The root path "\\" gives the fixed VS_FIXEDFILEINFO part of the block.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength));
    // MAKELONG puts its second argument in the high word. So MS is 0x00010008 (1.8) and LS is
    // 0x000700BB (7.187), which matches the "1.8.7+187" strings checked below.
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(8, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(187, 7));

    const struct {
        const wchar_t* name;
        std::wstring value;
    } expected[] = {
        {L"FileVersion", L"1.8.7+187"},   {L"ProductVersion", L"1.8.7+187"},
        {L"FileDescription", L"Quillora"}, {L"InternalName", L"Quillora"},
        {L"ProductName", L"Quillora"},     {L"OriginalFilename", L"Quillora.exe"},
        {L"CompanyName", L"com.velmora"},  {L"LegalCopyright", Wide(QUILLORA_LEGAL_NOTICE)},
    };
    for (const auto& entry : expected) {
        // The key name is narrowed for the failure message, so a mismatch shows which key
        // differed.
        EXPECT_EQ(VersionString(block, entry.name), entry.value) << winetest::Narrow(entry.name);
    }

    // the translation says which string table Windows looks up: US English, Unicode
    WORD* translation = nullptr;
    UINT translationLength = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &translationLength));
    // Each translation entry is two WORDs (four bytes), so at least one pair must be there before
    // the first is read.
    ASSERT_GE(translationLength, 4u);
    EXPECT_EQ(translation[0], 1033);
    EXPECT_EQ(translation[1], 1200);
}

#pragma pack(push, 2)
// Mirrors one entry of a group icon resource. Packing to 2 bytes gives the stored 14-byte layout,
// whose last field is the RT_ICON id rather than a file offset.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// Header of the group icon resource. The entries array has one element, and only entries[0] is
// read, after count is asserted to be 1.
struct GroupIcon {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

TEST(Resources, IconAndManifestAreInTheProgram)
{
    // Loaded as a data file with image resources, so resources can be found without running the
    // program's code or loading its imports.
    HMODULE program = LoadLibraryExW(ProgramPath().c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);

    HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr) << "no group icon 101";
    const auto* icon = static_cast<const GroupIcon*>(LockResource(LoadResource(program, group)));
    ASSERT_EQ(icon->count, 1);
    EXPECT_EQ(icon->entries[0].width, 48);
    EXPECT_EQ(icon->entries[0].height, 48);
    EXPECT_EQ(icon->entries[0].bitCount, 32);
    // The group entry's id names the RT_ICON resource that holds the image itself.
    HRSRC image = FindResourceW(program, MAKEINTRESOURCEW(icon->entries[0].id), RT_ICON);
    ASSERT_NE(image, nullptr);
    // The image is read as a BITMAPINFOHEADER, so this expects an uncompressed DIB icon. Height is
    // not compared because an icon DIB's biHeight covers both colour and mask rows (96 for 48
    // pixels).
    const auto* bitmap = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(program, image)));
    EXPECT_EQ(bitmap->biWidth, 48);
    EXPECT_EQ(bitmap->biBitCount, 32);

    // Manifest id 1 is the one Windows applies when it starts an executable.
    HRSRC manifestResource = FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifestResource, nullptr) << "no manifest";
    // Manifest data is not NUL-terminated, so its length comes from SizeofResource.
    const std::string manifest(static_cast<const char*>(LockResource(LoadResource(program, manifestResource))),
                               SizeofResource(program, manifestResource));
    // Each fragment is matched as plain text, so these checks depend on the manifest's exact
    // attribute spelling and order.
    for (const char* part : {"level=\"asInvoker\" uiAccess=\"false\"", ">PerMonitorV2<",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
    FreeLibrary(program);
}

TEST(Resources, ProgramExportsTheFourCloudPluginEntries)
{
    // DONT_RESOLVE_DLL_REFERENCES maps the executable without calling its entry point or loading
    // its dependencies, which is enough for GetProcAddress to read the export table.
    HMODULE program = LoadLibraryExW(ProgramPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(program, nullptr);
    for (const char* entry : {"CloudDocumentsPluginRegisterWithRegistrar", "CloudAccountPluginRegisterWithRegistrar",
                              "CloudAppPluginRegisterWithRegistrar", "CloudFilesPluginRegisterWithRegistrar"}) {
        EXPECT_NE(GetProcAddress(program, entry), nullptr) << entry;
    }
    FreeLibrary(program);
}

} // namespace

// The two downloads under Wine, as a user meets them: the installer run silently (/S), the
// installed program started from Program Files as a user without elevation, an upgrade over a
// running copy, the uninstaller, and the portable zip's program in a folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "dist/installation.h"
#include "e2e/driver.h"
#include "e2e/wizard.h"

namespace veltrum::dist {
namespace {

using e2e::clipRect;
using e2e::RunningProgram;
using e2e::runValue;
using e2e::virtualScreen;
using e2e::waitFor;

// The tray menu's items as the keyboard reaches them: the end-to-end driver's table.
constexpr int kLockItem = e2e::menu::kLock;
constexpr int kStartWithWindowsItem = e2e::menu::kStartWithWindows;
constexpr int kExitItem = e2e::menu::kExit;

const std::wstring kVersion(VELTRUM_VERSION_TEXT, VELTRUM_VERSION_TEXT + sizeof VELTRUM_VERSION_TEXT - 1);

// A user's settings: the start-up notices seen, the lock on a drawn area.
constexpr char kSet[] = "[Display]\r\nDisplayOptions=1\r\n";
constexpr char kAg[] = "[Options]\r\noptIkonAgain=1\r\n";
constexpr char kCfg[] = "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n";
constexpr Rect kArea{100, 100, 500, 400};

void writeSettings(const std::wstring& folder) {
    writeFile(folder + L"Veltrum.set", kSet);
    writeFile(folder + L"Veltrumag.cfg", kAg);
    writeFile(folder + L"Veltrum.cfg", kCfg);
}

std::string text(const std::optional<std::string>& bytes) { return bytes.value_or("<none>"); }

bool contains(const std::optional<std::string>& bytes, const std::string& part) {
    return bytes && bytes->find(part) != std::string::npos;
}

// The tray icon is there and start-up has finished.
bool ready(RunningProgram& program) {
    if (waitFor([&] { return program.trayIconPresent(); }, 15000) && program.waitIdle()) return true;
    ADD_FAILURE() << "no tray icon: program " << (program.running() ? "runs" : "ended");
    return false;
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

const std::vector<std::wstring> kInstalledFiles{L"Veltrum.com", L"Veltrum.exe",
                                                L"Veltrum.installed", L"uninstall.exe"};

// Each test starts from a machine where nothing of the program is, and leaves one.
class Downloads : public ::testing::Test {
protected:
    void SetUp() override {
        removeEverything();
        ASSERT_TRUE(exists(setupExecutable())) << "no installer: run make dist";
    }
    void TearDown() override { removeEverything(); }

    // The installer runs elevated: Program Files is open to it, and closed again afterwards.
    static void install(const std::wstring& arguments = L"/S") {
        if (exists(installFolder())) {
            ASSERT_TRUE(protect(installFolder(), false));
        }
        ASSERT_EQ(runAndWait(setupExecutable(), arguments), 0u) << "setup " << arguments;
        ASSERT_TRUE(protect(installFolder(), true));
    }
    // Starts the installed program as the signed-in user and waits for its icon.
    static std::unique_ptr<RunningProgram> startInstalled() {
        auto program = start(installedExe());
        if (!program) ADD_FAILURE() << "the installed program did not start";
        else if (!ready(*program)) program.reset();
        return program;
    }
    // The silent uninstaller hands over to a copy of itself: wait for its work to be done.
    static void uninstall(const std::wstring& extra = L"") {
        const auto quiet = uninstallString(L"QuietUninstallString");
        ASSERT_TRUE(quiet);
        ASSERT_TRUE(protect(installFolder(), false));
        ASSERT_EQ(runCommandLine(*quiet + extra), 0u);
        // Its last step removes the maker's folder under Program Files, left empty.
        EXPECT_TRUE(waitFor([] { return !exists(installFolder() + L".."); }, 30000))
            << "left in the program folder: " << folderNames(installFolder()).size() << " names";
    }
};

TEST_F(Downloads, TheSetupCarriesItsVersionBlockAndThePadlockIcon) {
    const std::wstring setup = setupExecutable();
    EXPECT_EQ(fixedFileVersion(setup), kVersion);
    EXPECT_EQ(versionString(setup, L"FileVersion"), kVersion);
    EXPECT_EQ(versionString(setup, L"ProductVersion"), kVersion);
    EXPECT_EQ(versionString(setup, L"CompanyName"), L"Pemberlo") << "the maker";

    // The application's icon (group 1); the tray's locked padlock is the program's alone.
    const auto padlock = iconImages(builtExecutable(), 1);
    const auto setupIcons = iconImages(setup);
    ASSERT_FALSE(padlock.empty());
    for (std::size_t i = 0; i < padlock.size(); ++i) {
        EXPECT_NE(std::find(setupIcons.begin(), setupIcons.end(), padlock[i]), setupIcons.end())
            << "the program's icon image " << i << " (" << padlock[i].size()
            << " bytes) is not the setup's";
    }
}

TEST_F(Downloads, ASilentInstallPutsTheProgramTheShortcutAndTheUninstallEntryInPlace) {
    install();
    EXPECT_EQ(folderNames(installFolder()), kInstalledFiles);
    const auto zipped = fileBytes(unpackedZip() + L"Veltrum.exe");
    ASSERT_TRUE(zipped);
    EXPECT_TRUE(fileBytes(installedExe()) == zipped) << "the same program in both downloads";
    EXPECT_TRUE(fileBytes(installFolder() + L"Veltrum.com") == fileBytes(unpackedZip() + L"Veltrum.com"))
        << "the same console launcher in both downloads";
    const std::wstring target = shortcutTarget(startMenuShortcut());
    EXPECT_EQ(CompareStringOrdinal(target.c_str(), -1, installedExe().c_str(), -1, TRUE),
              CSTR_EQUAL)
        << "the Start-menu shortcut starts " << narrow(target);

    const std::wstring folder = installFolder();
    const std::wstring location = folder.substr(0, folder.size() - 1);
    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"DisplayName", L"Veltrum"},
        {L"DisplayVersion", kVersion},
        {L"Publisher", L"Pemberlo"},
        {L"DisplayIcon", installedExe() + L",0"},
        {L"InstallLocation", location},
        {L"UninstallString", quoted(folder + L"uninstall.exe")},
        {L"QuietUninstallString", quoted(folder + L"uninstall.exe") + L" /S"},
    };
    for (const auto& s : strings) {
        EXPECT_EQ(uninstallString(s.name), s.value) << narrow(s.name);
    }
    EXPECT_EQ(uninstallNumber(L"NoModify"), 1u);
    EXPECT_EQ(uninstallNumber(L"NoRepair"), 1u);
    // In whole kilobytes, as the installer counts them.
    size_t bytes = 0;
    for (const std::wstring& name : kInstalledFiles) bytes += text(fileBytes(folder + name)).size();
    const DWORD kilobytes = DWORD(bytes / 1024);
    EXPECT_EQ(uninstallNumber(L"EstimatedSize"), kilobytes);
    EXPECT_FALSE(runValue(kRunValue)) << "starting with Windows was not asked for";
}

TEST_F(Downloads, TheStartWithWindowsTickWritesTheValueTheProgramWrites) {
    install(L"/S /STARTWITHWINDOWS");
    const auto written = runValue(kRunValue);
    EXPECT_EQ(written, quoted(installedExe())) << "the path holds a blank: quoted";

    // The program's own menu item: off (the value goes), then on (the program writes it).
    writeSettings(perUserFolder());
    auto program = startInstalled();
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->pickMenuItem(kStartWithWindowsItem));
    EXPECT_TRUE(waitFor([] { return !runValue(kRunValue); }));
    ASSERT_TRUE(program->pickMenuItem(kStartWithWindowsItem));
    EXPECT_TRUE(waitFor([] { return runValue(kRunValue).has_value(); }));
    EXPECT_EQ(runValue(kRunValue), written);
    ASSERT_TRUE(program->pickMenuItem(kExitItem));
    EXPECT_EQ(program->waitExit(), 0u);
}

TEST_F(Downloads, TheInstalledProgramConfinesTheCursorAndKeepsItsSettingsInTheUsersFolder) {
    install();
    writeSettings(perUserFolder());
    auto program = startInstalled();
    ASSERT_TRUE(program);

    // The lock takes the area from the user's folder.
    ASSERT_TRUE(program->pickMenuItem(kLockItem));
    EXPECT_TRUE(waitFor([] { return clipRect() == kArea; })) << "clip " << clipRect();
    ASSERT_TRUE(program->pickMenuItem(kLockItem));
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
    ASSERT_TRUE(program->pickMenuItem(kExitItem));
    EXPECT_EQ(program->waitExit(), 0u);

    // Its exit wrote the settings there, and nothing beside the program.
    const auto set = fileBytes(perUserFolder() + L"Veltrum.set");
    EXPECT_TRUE(contains(set, "DisplayOptions=1") && contains(set, "load=1")) << text(set);
    EXPECT_TRUE(contains(fileBytes(perUserFolder() + L"Veltrum.cfg"), "x2=500"));
    EXPECT_EQ(folderNames(installFolder()), kInstalledFiles);
}

// "Run Veltrum now" on the last page: the desktop's shell starts the program, so it runs as the
// user signed in to the desktop and without the installer's elevation (under Wine, with one
// account and no elevation, what shows is who started it: the shell, not the setup).
TEST_F(Downloads, RunNowHasTheDesktopsShellStartTheProgram) {
    ASSERT_TRUE(e2e::startDetached(setupExecutable()));
    HWND wizard = e2e::wizardWindow(L"Veltrum " + kVersion + L" Setup");
    ASSERT_TRUE(wizard);
    for (const wchar_t* title : {L"Welcome to Veltrum Setup", L"Choose Components",
                                 L"Choose Install Location", L"Installation Complete"}) {
        ASSERT_TRUE(e2e::waitForPage(wizard, title));
        e2e::pressDefault(wizard);
    }
    ASSERT_TRUE(e2e::waitForPage(wizard, L"Completing Veltrum Setup"));
    HWND run = e2e::childWithText(wizard, L"Run Veltrum now");
    ASSERT_TRUE(run);
    EXPECT_EQ(SendMessageW(run, BM_GETCHECK, 0, 0), BST_CHECKED) << "ticked by default";
    e2e::pressDefault(wizard);

    std::vector<DWORD> running;
    ASSERT_TRUE(waitFor([&] { return !(running = processesOf(installedExe())).empty(); }, 20000))
        << "the program did not start";
    const auto parent = parentName(running.front());
    ASSERT_TRUE(parent) << "its parent ended";
    EXPECT_EQ(CompareStringOrdinal(parent->c_str(), -1, L"explorer.exe", -1, TRUE), CSTR_EQUAL)
        << "started by " << narrow(*parent);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(wizard); }, 10000));
}

// The downloads built with a certificate (tests/dist/signing made them with one of its own): the
// setup's check of its own data still passes with the signature appended, and it installs the
// very files that were signed, the uninstaller included.
TEST_F(Downloads, TheSignedSetupInstallsTheSignedFiles) {
    ASSERT_TRUE(exists(signedSetupExecutable())) << "no signed setup: run tests/dist/signing";
    ASSERT_EQ(runAndWait(signedSetupExecutable(), L"/S"), 0u);
    const auto exe = fileBytes(installedExe());
    const auto uninstaller = fileBytes(installFolder() + L"uninstall.exe");
    ASSERT_TRUE(exe && uninstaller);
    EXPECT_TRUE(exe == fileBytes(signedStage() + L"portable\\Veltrum.exe")) << "Veltrum.exe";
    EXPECT_TRUE(uninstaller == fileBytes(signedStage() + L"uninstall.exe")) << "uninstall.exe";
    EXPECT_FALSE(exe == fileBytes(unpackedZip() + L"Veltrum.exe")) << "the unsigned build's exe";
}

TEST_F(Downloads, InstallingOverARunningCopyEndsItReplacesTheExeAndKeepsTheSettings) {
    install();
    // An older build of the program, running.
    ASSERT_TRUE(protect(installFolder(), false));
    ASSERT_TRUE(CopyFileW(builtExecutable().c_str(), installedExe().c_str(), FALSE));
    ASSERT_TRUE(protect(installFolder(), true));
    writeSettings(perUserFolder());
    auto program = startInstalled();
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->pickMenuItem(kLockItem));
    ASSERT_TRUE(waitFor([] { return clipRect() == kArea; })) << "clip " << clipRect();

    install();
    // Asked to close, it ended the orderly way: cursor released, settings saved.
    EXPECT_EQ(program->waitExit(0), 0u);
    EXPECT_EQ(clipRect(), virtualScreen());
    EXPECT_TRUE(fileBytes(installedExe()) == fileBytes(unpackedZip() + L"Veltrum.exe"))
        << "the exe was replaced";
    const auto set = fileBytes(perUserFolder() + L"Veltrum.set");
    EXPECT_TRUE(contains(set, "DisplayOptions=1") && contains(set, "load=1")) << text(set);
    EXPECT_TRUE(contains(fileBytes(perUserFolder() + L"Veltrum.cfg"), "x1=100\r\nx2=500"));
    EXPECT_EQ(fileBytes(perUserFolder() + L"Veltrumag.cfg"), kAg);
    EXPECT_EQ(folderNames(installFolder()), kInstalledFiles);
}

TEST_F(Downloads, TheInstallerLeavesACopyRunningFromElsewhereAlone) {
    e2e::ScratchFolder folder(L"veltrum-elsewhere");
    writeSettings(folder.path());
    RunningProgram portable(folder, unpackedZip() + L"Veltrum.exe");
    ASSERT_TRUE(ready(portable));
    install();
    EXPECT_TRUE(portable.running());
    EXPECT_TRUE(portable.trayIconPresent());
}

TEST_F(Downloads, ASilentUninstallEndsTheProgramAndRemovesEverythingButTheSettings) {
    install(L"/S /STARTWITHWINDOWS");
    writeSettings(perUserFolder());
    auto program = startInstalled();
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->pickMenuItem(kLockItem));
    ASSERT_TRUE(waitFor([] { return clipRect() == kArea; })) << "clip " << clipRect();

    uninstall();
    EXPECT_EQ(program->waitExit(0), 0u) << "asked to close before its files went";
    EXPECT_EQ(clipRect(), virtualScreen());
    EXPECT_FALSE(exists(installFolder()));
    EXPECT_FALSE(exists(startMenuShortcut()));
    EXPECT_FALSE(uninstallKeyExists());
    EXPECT_FALSE(runValue(kRunValue));

    EXPECT_EQ(folderNames(perUserFolder()),
              (std::vector<std::wstring>{L"Veltrum.cfg", L"Veltrum.set", L"Veltrumag.cfg"}));
    EXPECT_TRUE(contains(fileBytes(perUserFolder() + L"Veltrum.cfg"), "x1=100\r\nx2=500"));
}

// A run that can write the installation folder (elevated, or a folder with a permissive access
// list; under Wine, the folder left writable): the settings still go to the user's folder, and
// the uninstaller leaves nothing under Program Files.
TEST_F(Downloads, AnInstalledCopyThatCanWriteItsFolderKeepsItsSettingsPerUserAndUninstallsClean) {
    install();
    ASSERT_TRUE(protect(installFolder(), false));
    writeSettings(perUserFolder());
    auto program = startInstalled();
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->pickMenuItem(kExitItem));
    EXPECT_EQ(program->waitExit(), 0u);
    EXPECT_EQ(folderNames(installFolder()), kInstalledFiles) << "no settings beside the exe";
    EXPECT_TRUE(contains(fileBytes(perUserFolder() + L"Veltrum.set"), "load=1"));
    EXPECT_TRUE(exists(perUserFolder() + L"Veltrum.cfg"));

    // Started again and still running when the uninstaller comes.
    program = startInstalled();
    ASSERT_TRUE(program);
    uninstall();
    EXPECT_EQ(program->waitExit(0), 0u);
    EXPECT_FALSE(exists(installFolder() + L"..")) << "Pemberlo under Program Files";
    EXPECT_EQ(folderNames(perUserFolder()),
              (std::vector<std::wstring>{L"Veltrum.cfg", L"Veltrum.set", L"Veltrumag.cfg"}));
}

// An older version, installed and run where it could write its folder, left its settings there:
// the first start of this one moves them to the user's folder, and they count.
TEST_F(Downloads, SettingsAnOlderVersionLeftInTheInstallationMoveToTheUsersFolder) {
    install();
    ASSERT_TRUE(protect(installFolder(), false));
    writeSettings(installFolder());
    auto program = startInstalled();
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->pickMenuItem(kLockItem));
    EXPECT_TRUE(waitFor([] { return clipRect() == kArea; })) << "clip " << clipRect();
    ASSERT_TRUE(program->pickMenuItem(kExitItem));
    EXPECT_EQ(program->waitExit(), 0u);
    EXPECT_EQ(folderNames(installFolder()), kInstalledFiles);
    const auto set = fileBytes(perUserFolder() + L"Veltrum.set");
    EXPECT_TRUE(contains(set, "DisplayOptions=1") && contains(set, "load=1")) << text(set);
    EXPECT_TRUE(contains(fileBytes(perUserFolder() + L"Veltrum.cfg"), "x1=100\r\nx2=500"));
    EXPECT_EQ(fileBytes(perUserFolder() + L"Veltrumag.cfg"), kAg);
}

TEST_F(Downloads, TheUninstallersTickRemovesTheSettingsToo) {
    install();
    writeSettings(perUserFolder());
    uninstall(L" /REMOVESETTINGS");
    EXPECT_FALSE(exists(perUserFolder()));
    EXPECT_FALSE(exists(perUserFolder() + L"..")) << "the maker's folder, left empty";
}

TEST_F(Downloads, TheUninstallerKeepsTheStartWithWindowsValueOfAnotherCopy) {
    install(L"/S /STARTWITHWINDOWS");
    // A portable copy elsewhere now starts with Windows under the same name.
    const std::wstring other = L"C:\\Tools\\Veltrum\\Veltrum.exe";
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                            0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(other.c_str()),
                   DWORD((other.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    uninstall();
    EXPECT_EQ(runValue(kRunValue), other);
}

TEST_F(Downloads, ThePortableExeRunsFromAFolderOfItsOwnWithItsSettingsBesideIt) {
    EXPECT_EQ(folderNames(unpackedZip()),
              (std::vector<std::wstring>{L"Veltrum.com", L"Veltrum.exe", L"readme.txt"}));
    const auto readme = fileBytes(unpackedZip() + L"readme.txt");
    EXPECT_TRUE(contains(readme, "Veltrum.set") && contains(readme, "%LOCALAPPDATA%\\Pemberlo") &&
                contains(readme, "Pemberlo-Veltrum"))
        << "where the settings live and how it starts with Windows";

    e2e::ScratchFolder folder(L"veltrum-portable");
    writeSettings(folder.path());
    RunningProgram program(folder, unpackedZip() + L"Veltrum.exe");
    ASSERT_TRUE(ready(program));
    ASSERT_TRUE(program.pickMenuItem(kLockItem));
    EXPECT_TRUE(waitFor([] { return clipRect() == kArea; })) << "clip " << clipRect();
    ASSERT_TRUE(program.pickMenuItem(kExitItem));
    EXPECT_EQ(program.waitExit(), 0u);
    EXPECT_EQ(clipRect(), virtualScreen());

    EXPECT_TRUE(contains(folder.read(L"Veltrum.set"), "load=1")) << text(folder.read(L"Veltrum.set"));
    EXPECT_FALSE(exists(perUserFolder())) << "nothing in the user's folder";
}

}  // namespace
}  // namespace veltrum::dist

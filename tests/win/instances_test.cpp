// One running copy per executable: the named objects' rights and the file's own path, against
// the real system.
#include <gtest/gtest.h>

#include <aclapi.h>

#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_instances.h"

namespace veltrum::win32 {
namespace {

// The SID of this process's user.
std::vector<unsigned char> userSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    const auto* bytes = static_cast<const unsigned char*>(sid);
    return {bytes, bytes + GetLengthSid(sid)};
}

// Who the object's access list lets in: one SID per allowing entry, and the count of the others.
struct Grants {
    std::vector<std::vector<unsigned char>> allowed;
    int others = 0;
    bool read = false;
};

Grants grantsOf(HANDLE object) {
    Grants grants;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return grants;
    }
    grants.read = dacl != nullptr;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) continue;
        auto* header = static_cast<ACE_HEADER*>(ace);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            ++grants.others;
            continue;
        }
        const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
        const auto* bytes = static_cast<const unsigned char*>(sid);
        grants.allowed.emplace_back(bytes, bytes + GetLengthSid(sid));
    }
    LocalFree(descriptor);
    return grants;
}

// Each test claims a file of its own making, so no two tests share the named objects.
class InstancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"veltrum-instance-" + std::to_wstring(GetCurrentProcessId()) +
                L"-" + toWide(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                L".exe";
        CloseHandle(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                nullptr));
    }
    void TearDown() override { DeleteFileW(path_.c_str()); }
    std::string path() const { return toUtf8(path_); }
    std::wstring path_;
};

TEST_F(InstancesTest, TheMutexAndTheSectionLetInTheUserAloneWhateverTheTokensDefault) {
    Win32Instances first;
    ASSERT_EQ(first.claim(path(), ""), Claim::Ours);
    const std::wstring name = instanceName(path());
    const HANDLE mutex = OpenMutexW(READ_CONTROL, FALSE, name.c_str());
    ASSERT_TRUE(mutex) << GetLastError();
    const HANDLE section = OpenFileMappingW(READ_CONTROL, FALSE, sectionName(name).c_str());
    ASSERT_TRUE(section) << GetLastError();
    for (const HANDLE object : {mutex, section}) {
        const Grants grants = grantsOf(object);
        ASSERT_TRUE(grants.read);
        EXPECT_EQ(grants.allowed, std::vector<std::vector<unsigned char>>{userSid()});
        EXPECT_EQ(grants.others, 0);
        CloseHandle(object);
    }
}

// An elevated copy's objects, as its token's default rights make them, let in only the
// administrators and the system; an access list with nobody in it stands for them here.
TEST_F(InstancesTest, AMutexThisProcessMayNotOpenIsAnotherCopyRunning) {
    SECURITY_DESCRIPTOR nobody{};
    InitializeSecurityDescriptor(&nobody, SECURITY_DESCRIPTOR_REVISION);
    ACL empty{};
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    SetSecurityDescriptorDacl(&nobody, TRUE, &empty, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &nobody, FALSE};
    const std::wstring name = instanceName(path());
    const HANDLE elevated = CreateMutexW(&attributes, FALSE, name.c_str());
    ASSERT_TRUE(elevated);
    const HANDLE again = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (again) {
        CloseHandle(again);
        CloseHandle(elevated);
        GTEST_SKIP() << "this Wine does not enforce a named mutex's access list";
    }
    ASSERT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));

    Win32Instances later;
    EXPECT_EQ(later.claim(path(), ""), Claim::BroughtToFront);
    Win32Instances withCommand;
    // Nobody listens: the command is not handed over, and no second copy starts.
    EXPECT_EQ(withCommand.claim(path(), "/toggle"), Claim::NotHandedOver);
    CloseHandle(elevated);
}

TEST_F(InstancesTest, EverySpellingOfTheFileIsTheSameCopy) {
    const std::wstring own = finalPath(path_);
    std::wstring shortPath(MAX_PATH, L'\0');
    shortPath.resize(GetShortPathNameW(path_.c_str(), shortPath.data(), MAX_PATH));
    ASSERT_FALSE(shortPath.empty());
    std::wstring lower = path_;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    const size_t slash = path_.rfind(L'\\');
    const std::wstring dotted = path_.substr(0, slash) + L"\\.\\" + path_.substr(slash + 1);
    for (const std::wstring& spelling : {shortPath, lower, dotted}) {
        SCOPED_TRACE(toUtf8(spelling));
        EXPECT_EQ(instanceName(toUtf8(finalPath(spelling))), instanceName(toUtf8(own)));
    }
    EXPECT_NE(shortPath, path_) << "Wine gave the file no short name";
    // No "\\?\" left in front: the spelling a user would type.
    EXPECT_EQ(own.rfind(L"\\\\?\\", 0), std::wstring::npos) << toUtf8(own);
    EXPECT_EQ(own.substr(1, 2), L":\\") << toUtf8(own);
    // A file that is not there keeps its path.
    EXPECT_EQ(finalPath(path_ + L".missing"), path_ + L".missing");

    // A later start through the short spelling is the same copy.
    Win32Instances first;
    ASSERT_EQ(first.claim(path(), ""), Claim::Ours);
    Win32Instances later;
    EXPECT_EQ(later.claim(toUtf8(shortPath), ""), Claim::BroughtToFront);
}

TEST_F(InstancesTest, NoReceiverIsFoundWithoutAnotherCopyOfTheExecutable) {
    // A receiver of this very process proves nothing, as any program can make one.
    Win32Instances own;
    ASSERT_EQ(own.claim(path(), ""), Claim::Ours);
    own.listen([](std::string_view) { return true; });
    ASSERT_TRUE(FindWindowExW(HWND_MESSAGE, nullptr, kCommandReceiverClass, nullptr));
    EXPECT_EQ(findCommandReceiver(), nullptr);
}

TEST(Integrity, ThisProcessRunsAtTheUsersLevelOrAboveAndAProcessNotThereAtTheLowest) {
    EXPECT_GE(integrityOf(GetCurrentProcessId()), Integrity::Medium);
    EXPECT_EQ(integrityOf(0xFFFFFFF0), Integrity::Untrusted);
}

}  // namespace
}  // namespace veltrum::win32

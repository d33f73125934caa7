/*
 * Tests WriteFileReplacing and TReplacingFile, which write new contents to a temporary in the
 * target's folder that Commit puts in the target's place. Each test works on real files in a
 * temporary folder and checks the outcome and reason, what the target holds, its mode, owner and
 * links, and through Names that no temporary remains. Cases needing another user fork a child
 * through AsUnprivileged; some run only as root.
 */
#include "platform/replacing_file.h"
#include "support/test_support.h"

#include <algorithm>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zembrask::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempDir;
using test::WriteText;

constexpr uid_t kNobody = 65534;

unsigned ModeOf(const fs::path& p) {
    // lstat reports a link itself rather than its target; the mask keeps the permission bits plus
    // setuid, setgid and sticky.
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

struct stat InfoOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// The names in a folder, so a left-over temporary file shows.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Sorted, so comparisons do not depend on the order the directory yields names.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `work` in a child process as an unprivileged user (nobody when the tests run as
// root, where mode bits would not apply); returns its exit status.
int AsUnprivileged(const std::function<int()>& work) {
    pid_t pid = ::fork();
    // The child leaves with _exit, skipping exit handlers and stream flushes it shares with the
    // parent; work's result travels as an exit status, so only 0 to 255 come back intact.
    if (pid == 0) {
        // Groups and gid are dropped before the uid, because once the uid is no longer root they
        // can no longer be changed; a failed drop exits with 100.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(100);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 101 marks a child that did not exit normally, for example one killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

int Outcome(const TReplaceResult& r) {
    return int(r.outcome);
}

// Sets the umask for one test and puts the old one back.
struct Umask {
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

TEST(ReplacingFile, NewFileGetsTheUmaskModeAndAReplacementKeepsTheOldMode) {
    TempDir dir;
    Umask mask(027);
    auto fresh = dir / "new.pdf";
    ASSERT_TRUE(WriteFileReplacing(fresh, "new").Written());
    // A new file gets 0666 masked by 027: 0666 & ~027 = 0640.
    EXPECT_EQ(ModeOf(fresh), 0640u);
    EXPECT_EQ(ReadText(fresh), "new");

    // Each replacement keeps the old mode even where the umask would give another, as for 0664 or
    // 0604.
    for (unsigned mode : {0600u, 0640u, 0664u, 0604u, 0700u}) {
        SCOPED_TRACE(mode);
        auto file = dir / "old.pdf";
        WriteText(file, "old");
        fs::permissions(file, fs::perms(mode));
        TReplaceResult r = WriteFileReplacing(file, "replaced");
        ASSERT_TRUE(r.Written()) << r.reason;
        EXPECT_EQ(r.reason, "");
        EXPECT_EQ(ModeOf(file), mode);
        EXPECT_EQ(ReadText(file), "replaced");
    }
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"new.pdf", "old.pdf"}));
}

TEST(ReplacingFile, OwnerAndGroupStayWhereAllowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    TempDir dir;
    auto file = dir / "theirs.pdf";
    WriteText(file, "old");
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    ASSERT_TRUE(WriteFileReplacing(file, "new").Written());
    EXPECT_EQ(InfoOf(file).st_uid, kNobody);
    EXPECT_EQ(InfoOf(file).st_gid, kNobody);
    EXPECT_EQ(ReadText(file), "new");
}

TEST(ReplacingFile, SymbolicLinksAreWrittenThroughAndStayLinks) {
    TempDir dir;
    fs::create_directory(dir / "real");
    auto target = dir / "real" / "album.pdf";
    WriteText(target, "old");
    fs::permissions(target, fs::perms(0600));
    fs::create_symlink("real/album.pdf", dir / "link.pdf");  // relative, from its own folder
    fs::create_symlink(dir / "link.pdf", dir / "chain.pdf"); // a link to the link

    for (const char* name : {"link.pdf", "chain.pdf"}) {
        SCOPED_TRACE(name);
        // Writing through the relative link or the link to it changes the final target, while both
        // links keep pointing where they did and the target keeps 0600.
        TReplaceResult r = WriteFileReplacing(dir / name, name);
        ASSERT_TRUE(r.Written()) << r.reason;
        EXPECT_EQ(ReadText(target), name);
        EXPECT_EQ(ModeOf(target), 0600u);
        EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
        EXPECT_EQ(fs::read_symlink(dir / "link.pdf"), "real/album.pdf");
        EXPECT_TRUE(fs::is_symlink(dir / "chain.pdf"));
    }
    // A link to a file not yet made makes it, as an editor does.
    fs::create_symlink("real/later.pdf", dir / "dangling.pdf");
    ASSERT_TRUE(WriteFileReplacing(dir / "dangling.pdf", "later").Written());
    EXPECT_EQ(ReadText(dir / "real" / "later.pdf"), "later");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.pdf"));
    // The missing file is created in the folder the link points into, and neither folder keeps a
    // temporary.
    EXPECT_EQ(Names(dir / "real"), (std::vector<std::string>{"album.pdf", "later.pdf"}));
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{"chain.pdf", "dangling.pdf", "link.pdf", "real"}));
}

// A user who may write the folder but not the file gets a distinct refusal; the file stays.
TEST(ReplacingFile, WriteProtectedFilesAreReportedAndLeftAsTheyWere) {
    TempDir dir;
    // The test folder is opened to 0755 so nobody can reach shared, which anyone may write: a
    // refusal there comes from the file's mode, not the folder's.
    fs::permissions(dir.path(), fs::perms(0755));
    auto shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(0777));
    const uid_t me = ::geteuid() == 0 ? kNobody : ::geteuid();
    struct Case {
        const char* name;
        unsigned mode;
        bool ownedByRunner;
        TReplaceOutcome expected;
    } cases[] = {
        {"read-only.pdf", 0444, true, TReplaceOutcome::roWriteProtected},
        {"private.pdf", 0600, true, TReplaceOutcome::roWritten},
        {"others.pdf", 0644, false, TReplaceOutcome::roWriteProtected},
        {"group.pdf", 0664, false, TReplaceOutcome::roWriteProtected},
        {"anyone.pdf", 0666, false, TReplaceOutcome::roWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = shared / c.name;
        WriteText(file, "old");
        fs::permissions(file, fs::perms(c.mode));
        if (c.ownedByRunner && ::geteuid() == 0) {
            ASSERT_EQ(::chown(file.c_str(), me, kNobody), 0);
        }
        if (!c.ownedByRunner && ::geteuid() != 0)
            continue; // needs root to make a file of another user
        // The write runs in a child as the unprivileged user, and its outcome returns as the
        // child's exit status.
        int outcome = AsUnprivileged([&] { return Outcome(WriteFileReplacing(file, "new")); });
        EXPECT_EQ(outcome, int(c.expected));
        // A refused file keeps its old contents, and every file keeps its mode.
        EXPECT_EQ(ReadText(file), c.expected == TReplaceOutcome::roWritten ? "new" : "old");
        EXPECT_EQ(ModeOf(file), c.mode);
    }
    EXPECT_EQ(Names(shared).size(), std::size(cases) - (::geteuid() == 0 ? 0 : 3)); // no temporary

    // Root passes every permission check; a file writable by no one is still protected.
    auto locked = shared / "read-only.pdf";
    // This write runs in the test process itself, under whatever user runs the tests.
    TReplaceResult r = WriteFileReplacing(locked, "new");
    EXPECT_EQ(r.outcome, TReplaceOutcome::roWriteProtected);
    EXPECT_EQ(r.reason, "cannot write \"" + locked.string() + "\": the file is write-protected");
    EXPECT_EQ(ReadText(locked), "old");
}

TEST(ReplacingFile, FailuresNameTheFileAndLeaveNoTemporary) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    fs::create_symlink("loop-b.pdf", dir / "loop-a.pdf");
    fs::create_symlink("loop-a.pdf", dir / "loop-b.pdf");
    struct Case {
        fs::path target;
        std::string why;
    } cases[] = {
        {dir / "missing" / "out.pdf", "No such file or directory"},
        {dir / "folder", "not a regular file"},
        {dir / "loop-a.pdf", "Too many levels of symbolic links"},
        {"/dev/null", "not a regular file"},
        {dir / "folder" / "", "not a file name"},
    };
    // Each failure gives roFailed and a reason of the form cannot write "target": cause, the cause
    // being the system's message for a missing folder or a link loop, and the function's own text
    // for a folder, a device or a path ending in a separator.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        TReplaceResult r = WriteFileReplacing(c.target, "x");
        EXPECT_EQ(r.outcome, TReplaceOutcome::roFailed);
        EXPECT_EQ(r.reason, "cannot write \"" + c.target.string() + "\": " + c.why);
    }
    // /dev/null is still a character device, so the failed write did not replace it.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"folder", "loop-a.pdf", "loop-b.pdf"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));

    // A folder the user may not write: the system's reason.
    fs::permissions(dir.path(), fs::perms(0755));
    auto closed = dir / "closed";
    fs::create_directory(closed);
    fs::permissions(closed, fs::perms(0555));
    // The child returns 99 unless the reason ends in "Permission denied", so its exit status
    // checks both outcome and wording.
    int outcome = AsUnprivileged([&] {
        TReplaceResult r = WriteFileReplacing(closed / "out.pdf", "x");
        return r.reason.ends_with("Permission denied") ? Outcome(r) : 99;
    });
    EXPECT_EQ(outcome, int(TReplaceOutcome::roFailed));
    EXPECT_TRUE(fs::is_empty(closed));
}

TEST(ReplacingFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    auto file = dir / "keep.pdf";
    WriteText(file, "old");
    {
        // Constructing TReplacingFile makes the temporary at once, in the target's folder.
        TReplacingFile replacing(file);
        ASSERT_FALSE(replacing.TempPath().empty());
        EXPECT_EQ(replacing.TempPath().parent_path(), dir.path());
        WriteText(replacing.TempPath(), "half");
        // After Fail, Commit returns false, the reason quotes the target with the given cause, and
        // the target keeps its old contents.
        replacing.Fail("disk full");
        EXPECT_FALSE(replacing.Commit());
        EXPECT_EQ(replacing.Result().reason, "cannot write \"" + file.string() + "\": disk full");
    }
    EXPECT_EQ(ReadText(file), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"keep.pdf"});
    {
        // Destroying a TReplacingFile that was never committed removes its temporary.
        TReplacingFile abandoned(file); // never committed
        ASSERT_TRUE(fs::exists(abandoned.TempPath()));
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"keep.pdf"});
}

// The temporary name does not grow with the target's, so any name the folder takes works.
TEST(ReplacingFile, LongNamesCanBeReplaced) {
    TempDir dir;
    // For 255 the name is 251 n's plus ".pdf"; each name is created, then replaced.
    for (std::size_t length : {230u, 251u, 255u}) {
        SCOPED_TRACE(length);
        auto file = dir / (std::string(length - 4, 'n') + ".pdf");
        ASSERT_TRUE(WriteFileReplacing(file, "first").Written());
        TReplaceResult r = WriteFileReplacing(file, "second");
        ASSERT_TRUE(r.Written()) << r.reason;
        EXPECT_EQ(ReadText(file), "second");
    }
    EXPECT_EQ(Names(dir.path()).size(), 3u);
}

// A link that someone else planted in a shared sticky folder (such as /tmp) is not followed,
// as the kernel does not follow it on open.
TEST(ReplacingFile, LinksPlantedInSharedFoldersAreNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant a link owned by another user";
    TempDir dir;
    auto victim = dir / "victim.txt";
    WriteText(victim, "precious");
    auto shared = dir / "tmp";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    auto planted = shared / "out.pdf";
    fs::create_symlink(victim, planted);
    // Only the link, not its target, is given to nobody; the root write through it is then refused
    // with Permission denied and the victim stays untouched.
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    TReplaceResult r = WriteFileReplacing(planted, "pdf");
    EXPECT_EQ(r.outcome, TReplaceOutcome::roFailed);
    EXPECT_EQ(r.reason, "cannot write \"" + planted.string() + "\": Permission denied");
    EXPECT_EQ(ReadText(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(planted));

    // The user's own link there is followed.
    ASSERT_EQ(::lchown(planted.c_str(), 0, 0), 0);
    // With the link owned by root, the user running the tests, the same write goes through to the
    // victim.
    EXPECT_TRUE(WriteFileReplacing(planted, "pdf").Written());
    EXPECT_EQ(ReadText(victim), "pdf");
}

} // namespace
} // namespace zembrask::platform

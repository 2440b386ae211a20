/*
 * Exercises reading, writing, comparing and renaming of files on a real file system, and pins what
 * has to hold when a save goes wrong. The fixture supplies a folder, and its helpers set up and
 * read back raw bytes through the standard streams, so the functions under test are not checked by
 * each other alone. Failed saves are judged by three things: the reported error, the old bytes,
 * and the number of folder entries, which would rise if a temporary file stayed behind.
 * Process-wide settings such as the umask, the file-size limit and the signal handler are put back
 * before results are checked.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/FileUtil.h"

#include "common/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The framework builds a new fixture for each test, so entry counts start from zero and files of
// one test do not reach the next.
class FileUtilTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    // A file that cannot be opened gives an empty string, just as an empty file does. A match with
    // non-empty text therefore also proves that the file exists.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary object, flushed and closed at the end of the statement, so the
    // bytes are there for the next call. An existing file is truncated in place and keeps its
    // mode.
    static void Put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static void SetMTime(const std::string& path, time_t t)
    {
        // The first entry is the access time, the second the modification time; both get whole
        // seconds.
        timespec times[2] = {{t, 0}, {t, 0}};
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    // Entries of the test folder: no temporary file may be left behind.
    size_t EntryCount() const
    {
        // Hidden names count too, which matters because the temporary files of a save start with a
        // dot. A subfolder counts as one entry.
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }

    ScopedTempDir m_tmp{"fileutil"};
    // Initialised from m_tmp, so it must stay declared after it.
    const fs::path m_dir = m_tmp.Path();
};

TEST_F(FileUtilTest, TextRoundTripKeepsBytesAndNormalisesLineEnds)
{
    // For "a\r\nb\r\n" the plain read gives "a\nb\n", while the CR LF read gives the text back
    // without doubling the CR. A lone CR is no line end in either form. Some literals are split in
    // two because a hex escape swallows every hex digit after it: "\x1A" directly followed by
    // "after" would take in the "a".
    struct Case {
        std::string text;
        std::string plain;   // read back as stored text (CR LF as LF)
        std::string crlf;    // read back with LF-to-CRLF
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},
        {"a\nb", "a\nb", "a\r\nb"},
        {"lone\rcr", "lone\rcr", "lone\rcr"},
        {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
        // Bytes that are not UTF-8 survive both conversions.
        {"bad \xFF\xFE byte", "bad \xFF\xFE byte", "bad \xFF\xFE byte"},
        // No end-of-file marker: the text goes on after Ctrl-Z.
        {"before\x1A" "after", "before\x1A" "after", "before\x1A" "after"},
    };
    const std::string path = Path("text.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteTextFile(path.c_str(), CString(c.text), true));
        EXPECT_EQ(Bytes(path), c.text); // no byte-order mark, no translation
        EXPECT_EQ(ReadTextFile(path.c_str(), false, true).str(), c.plain);
        EXPECT_EQ(ReadTextFile(path.c_str(), true, true).str(), c.crlf);
    }
    EXPECT_TRUE(ReadTextFile(Path("missing.txt").c_str(), false, true).IsEmpty());
}

TEST_F(FileUtilTest, TextLinesWriteCrLfAndReadEitherLineEnd)
{
    const std::string path = Path("lines.txt");
    ASSERT_TRUE(WriteTextLines(path.c_str(), {"a", "b"}, true));
    // The last line gets its line end as well.
    EXPECT_EQ(Bytes(path), "a\r\nb\r\n");
    EXPECT_EQ(ReadTextLines(path.c_str(), true), (std::vector<CString>{"a", "b"}));

    // LF, CR LF, an empty line and an unterminated last line in one file: four items come back,
    // the empty one included.
    Put(path, "one\ntwo\r\n\r\nlast");
    EXPECT_EQ(ReadTextLines(path.c_str(), true), (std::vector<CString>{"one", "two", "", "last"}));
    Put(path, "");
    EXPECT_TRUE(ReadTextLines(path.c_str(), true).empty());
    EXPECT_TRUE(ReadTextLines(Path("missing.txt").c_str(), true).empty());

    // The checked form tells the empty file from the missing one.
    std::vector<CString> lines{"stale"};
    EXPECT_TRUE(ReadTextLinesChecked(path.c_str(), true, lines));
    EXPECT_TRUE(lines.empty());
    // Filled again, because the previous call has emptied it and the failing call must be seen to
    // clear it too.
    lines = {"stale"};
    EXPECT_FALSE(ReadTextLinesChecked(Path("missing.txt").c_str(), true, lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(FileUtilTest, ReadFileBytesIsBinaryAndReportsBytesRead)
{
    // The explicit length is needed because the first byte is zero, where a plain C string would
    // end.
    const std::string data("\x00\r\n\x1A\xFFz", 6);
    const std::string path = Path("bytes.bin");
    ASSERT_TRUE(WriteBytesToFile(path.c_str(), data.data(), static_cast<uint32_t>(data.size())));
    EXPECT_EQ(Bytes(path), data);

    std::unique_ptr<char[]> buffer;
    // Starts at a wrong value, so a length that was never set would show.
    uint32_t length = 99;
    ASSERT_TRUE(ReadFileBytes(path.c_str(), buffer, length));
    ASSERT_EQ(length, data.size());
    EXPECT_EQ(std::string(buffer.get(), length), data);

    Put(path, "");
    // An empty file counts as a failure here, unlike in ReadTextLinesChecked. The buffer still
    // holds the six bytes of the read before, so this also shows that a failure releases it and
    // resets the length.
    EXPECT_FALSE(ReadFileBytes(path.c_str(), buffer, length));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(buffer);
    EXPECT_FALSE(ReadFileBytes(Path("missing.bin").c_str(), buffer, length));
}

TEST_F(FileUtilTest, WritesReplaceOnlyWholeFilesAndLeaveNoTemporaries)
{
    const std::string path = Path("keep.txt");
    Put(path, "old");

    {
        // Abandoned without Commit: the old content stays.
        AtomicFileWriter writer(path.c_str());
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.Write("new", 3));
    }
    EXPECT_EQ(Bytes(path), "old");
    // Only keep.txt is left: the writer's destructor has removed its temporary file.
    EXPECT_EQ(EntryCount(), 1u);

    ASSERT_TRUE(WriteTextFile(path.c_str(), "new", false));
    EXPECT_EQ(Bytes(path), "new");
    EXPECT_EQ(EntryCount(), 1u);

    // Places that cannot take the file: nothing is made, nothing is lost.
    std::error_code error;
    EXPECT_FALSE(WriteFileSafely(Path("no/such/folder/x.txt").c_str(), "x", &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    // The target is the test folder itself, which must still be a folder afterwards.
    EXPECT_FALSE(WriteFileSafely(m_dir.string().c_str(), "x", &error));
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_FALSE(WriteTextLines("", {"x"}, true));
    // Not even root may make a file in /proc.
    EXPECT_FALSE(WriteFileSafely("/proc/vm-no-such-file", "x", &error));
    // Only the presence of an error is checked, not which one it is.
    EXPECT_TRUE(error);
    EXPECT_TRUE(fs::is_directory(m_dir));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileUtilTest, AFileWithoutWritePermissionIsRefusedNotReplaced)
{
    // Tested on the bits themselves, so that the refusal holds for root too.
    struct Case {
        // The first three modes have no write bit for anyone and are refused. 0200 passes although
        // its owner may not read the file: only permission to write counts.
        mode_t mode;
        bool written;
    } cases[] = {{0444, false}, {0400, false}, {0555, false}, {0200, true}, {0644, true}};
    const std::string path = Path("ro.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        ::chmod(path.c_str(), 0600);
        // The mode was opened up just before, since the last round may have left a file that Put
        // could not write. In the first round there is no file yet and that chmod simply fails.
        Put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        std::error_code error;
        EXPECT_EQ(WriteFileSafely(path.c_str(), "new", &error), c.written);
        if (!c.written) {
            EXPECT_EQ(error, std::errc::permission_denied);
            EXPECT_EQ(error.message(), std::strerror(EACCES));
            EXPECT_FALSE(AtomicFileWriter(path.c_str()).IsOpen());
            // The plain forms leave the reason where callers look for it.
            errno = 0;
            EXPECT_FALSE(WriteTextFile(path.c_str(), "new", false));
            EXPECT_EQ(errno, EACCES);
        }
        ::chmod(path.c_str(), 0600);
        // Readable again by now; with mode 0200 the check itself could not read the file.
        EXPECT_EQ(Bytes(path), c.written ? "new" : "old");
        EXPECT_EQ(EntryCount(), 1u);
    }
}

TEST_F(FileUtilTest, ASaveKeepsTheFilesModeAndOwner)
{
    const std::string path = Path("mode.txt");
    struct stat st;
    // 0664 shows that the mode is set explicitly: under a umask of 022, a file merely created with
    // it would end up as 0644.
    for (mode_t mode : {0640, 0600, 0664, 0604}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        Put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(WriteTextFile(path.c_str(), "new", false));
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the file type and keeps the permission bits together with set-user-ID,
        // set-group-ID and sticky.
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    // Only root may give a file away; then a save keeps its owner.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
        ASSERT_TRUE(WriteTextFile(path.c_str(), "owned", false));
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    // A new file gets what the umask leaves, not the private mode of the
    // temporary file.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // The umask can only be read by setting it, hence the two calls above. With a mask of 022 the
    // new file must have 0666 & ~022 = 0644.
    ASSERT_TRUE(WriteTextFile(Path("fresh.txt").c_str(), "x", false));
    ASSERT_EQ(::stat(Path("fresh.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST_F(FileUtilTest, TheNextSaveRemovesTheTemporariesOfItsTargetOnly)
{
    const std::string path = Path("plan.kzm");
    Put(path, "old");
    ::chmod(path.c_str(), 0644);
    {
        // A save in progress: its temporary file is named after the target.
        AtomicFileWriter running(path.c_str());
        ASSERT_TRUE(running.IsOpen());
        std::vector<std::string> temps;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path() != path)
                temps.push_back(e.path().filename().string());
        // One entry besides the target, so temps[0] is the running save's file.
        ASSERT_EQ(temps.size(), 1u);
        const std::string& t = temps[0];
        // A search from the end that may start no later than position 0 finds the text only at the
        // beginning: a starts-with test.
        EXPECT_EQ(t.rfind(".plan.kzm.", 0), 0u) << t;
        // Only the length is compared, the X's stand for six varying characters: 10 + 6 + 6 = 22.
        EXPECT_EQ(t.size(), std::string(".plan.kzm.XXXXXX.vmtmp").size()) << t;
        EXPECT_EQ(t.substr(t.size() - 6), ".vmtmp") << t;
        // Private until it is whole.
        struct stat st;
        ASSERT_EQ(::stat(Path(t.c_str()).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);

        // Another save of the same file leaves a running save's file alone.
        ASSERT_TRUE(WriteTextFile(path.c_str(), "second", false));
        ASSERT_TRUE(running.Write("first", 5));
        ASSERT_TRUE(running.Commit());
        EXPECT_EQ(Bytes(path), "first");
    }

    // What interrupted saves left behind, and names that only look alike.
    const char* stale[] = {".plan.kzm.Ab12Cd.vmtmp", ".plan.kzm.000000.vmtmp"};
    // Each name departs from the pattern in one point: a longer target name, another target, four
    // characters instead of six, something after the suffix, no leading dot, and a character that
    // is neither letter nor digit.
    const char* kept[] = {".plan.kzm2.Ab12Cd.vmtmp", ".other.kzm.Ab12Cd.vmtmp", ".plan.kzm.Ab12.vmtmp",
                          ".plan.kzm.Ab12Cd.vmtmp.txt", "plan.kzm.Ab12Cd.vmtmp", ".plan.kzm.Ab-2Cd.vmtmp"};
    for (const char* name : stale)
        Put(Path(name), "partial");
    for (const char* name : kept)
        Put(Path(name), "other");
    ASSERT_TRUE(WriteTextFile(path.c_str(), "third", false));
    EXPECT_EQ(Bytes(path), "third");
    for (const char* name : stale)
        EXPECT_FALSE(fs::exists(Path(name))) << name;
    for (const char* name : kept)
        EXPECT_EQ(Bytes(Path(name)), "other") << name;

    // A name too long to take the additions still gets a temporary name
    // of its own.
    const std::string longName = Path(std::string(250, 'n').c_str());
    ASSERT_TRUE(WriteTextFile(longName.c_str(), "long", false));
    EXPECT_EQ(Bytes(longName), "long");
}

TEST_F(FileUtilTest, AFailedSaveLeavesTheOldContentWhole)
{
    const std::string path = Path("big.txt");
    Put(path, "old content");

    // The file-size limit makes the write fail halfway, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit untouched, an ordinary user may raise it
    // again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::error_code error;
    // Sixteen times the limit, so the content cannot fit. The result is kept in a variable and
    // checked only after the limit is lifted, so that the test's own output is not cut short.
    const bool ok = WriteFileSafely(path.c_str(), std::string(65536, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Comes after the limit is restored, so that no write can meet the limit with the default
    // handler in place.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(Bytes(path), "old content");
    EXPECT_EQ(EntryCount(), 1u);

    // A folder that may not be written is a failure, not a success (root may
    // write anywhere, so there the test says nothing).
    if (::geteuid() != 0) {
        // f.txt itself stays writable; it is the folder that takes no new entry. The mode is put
        // back before the checks, as nothing inside the folder could be deleted without write
        // permission on it.
        const fs::path locked = m_dir / "locked";
        fs::create_directory(locked);
        Put((locked / "f.txt").string(), "kept");
        ::chmod(locked.c_str(), 0555);
        EXPECT_FALSE(WriteFileSafely((locked / "f.txt").c_str(), "new", &error));
        EXPECT_EQ(error, std::errc::permission_denied);
        EXPECT_FALSE(WriteFileSafely((locked / "g.txt").c_str(), "new", &error));
        ::chmod(locked.c_str(), 0755);
        EXPECT_EQ(Bytes((locked / "f.txt").string()), "kept");
        EXPECT_FALSE(fs::exists(locked / "g.txt"));
    }
}

TEST_F(FileUtilTest, ReadersTakeRegularFilesOnlyAndTheCappedOneNoMore)
{
    const std::string path = Path("script.txt");
    Put(path, std::string(1000, 'a'));
    EXPECT_EQ(ReadTextFileCapped(path.c_str(), false, true, 1000).GetLength(), 1000);
    // One byte over the cap gives nothing at all, not the first 999 bytes.
    EXPECT_TRUE(ReadTextFileCapped(path.c_str(), false, true, 999).IsEmpty());
    EXPECT_EQ(ReadTextFile(path.c_str(), false, true).GetLength(), 1000);

    // Neither a device that never ends nor a pipe that never answers.
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and reading /dev/zero never reaches
    // an end, so a reader that lost its check would hang here rather than fail.
    for (const std::string& special : {std::string("/dev/zero"), fifo}) {
        SCOPED_TRACE(special);
        EXPECT_TRUE(ReadTextFile(special.c_str(), false, true).IsEmpty());
        EXPECT_TRUE(ReadTextFileCapped(special.c_str(), false, true, 1 << 20).IsEmpty());
        EXPECT_TRUE(ReadTextLines(special.c_str(), true).empty());
    }
}

TEST_F(FileUtilTest, FileStatus)
{
    const std::string a = Path("a.txt");
    Put(a, "12345");
    SetMTime(a, 1700000000);
    EXPECT_EQ(GetFileSizeByName(a.c_str()), 5u);
    EXPECT_EQ(GetFileModTime(a.c_str()).GetTime(), 1700000000);
    // A missing file reports size 0 and time 0, so the size alone does not tell it from an empty
    // one.
    EXPECT_EQ(GetFileSizeByName(Path("missing").c_str()), 0u);
    EXPECT_EQ(GetFileModTime(Path("missing").c_str()).GetTime(), 0);
}

TEST_F(FileUtilTest, CompareFileTimesAndFilesIdentical)
{
    const std::string a = Path("a.txt"), b = Path("b.txt");
    const time_t base = 1700000000;
    // The first row is the only identical one: equal bytes with times an hour apart do not count
    // as identical. A gap of 3600 or 7200 seconds sets FILECMP_WHOLE_HOURS in either direction,
    // one of 100 does not. FILECMP_FIRST_OLDER appears only when a is the older file.
    struct Case {
        std::string bodyB;
        time_t timeA, timeB;
        uint32_t bits;
        bool identical;
    } cases[] = {
        {"same", base, base, FILECMP_SAME_SIZE | FILECMP_SAME_TIME, true},
        {"same", base, base + 3600, FILECMP_SAME_SIZE | FILECMP_WHOLE_HOURS | FILECMP_FIRST_OLDER, false},
        {"same", base + 3600, base, FILECMP_SAME_SIZE | FILECMP_WHOLE_HOURS, false},
        {"same", base, base + 7200, FILECMP_SAME_SIZE | FILECMP_WHOLE_HOURS | FILECMP_FIRST_OLDER, false},
        {"same", base, base + 100, FILECMP_SAME_SIZE | FILECMP_FIRST_OLDER, false},
        {"longer", base, base, FILECMP_SAME_TIME, false},
        {"longer", base + 5, base, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bodyB << " " << c.timeA - base << " " << c.timeB - base);
        Put(a, "same");
        Put(b, c.bodyB);
        // Times are set after both files are written, since writing would change them again.
        SetMTime(a, c.timeA);
        SetMTime(b, c.timeB);
        EXPECT_EQ(CompareFileTimes(a.c_str(), b.c_str()), c.bits);
        EXPECT_EQ(FilesIdentical(a.c_str(), b.c_str()), c.identical);
    }
    // The same 0 as for two files that differ in size and time with the first one newer, so 0 does
    // not prove that a file is missing.
    EXPECT_EQ(CompareFileTimes(a.c_str(), Path("missing").c_str()), 0u);
    EXPECT_FALSE(FilesIdentical(Path("missing").c_str(), Path("missing").c_str()));
}

TEST_F(FileUtilTest, RenameFileInPlaceNeverReplacesAFile)
{
    const std::string a = Path("a.txt"), b = Path("b.txt");
    Put(a, "A");
    // The second argument is a bare name; the file stays in its folder.
    ASSERT_TRUE(RenameFileInPlace(a.c_str(), "c.txt"));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(Bytes(Path("c.txt")), "A");

    Put(b, "B");
    // The name is taken by the file renamed above, so the call fails and both files keep their
    // content.
    EXPECT_FALSE(RenameFileInPlace(b.c_str(), "c.txt"));
    EXPECT_EQ(Bytes(b), "B");
    EXPECT_EQ(Bytes(Path("c.txt")), "A");
    EXPECT_FALSE(RenameFileInPlace(Path("missing").c_str(), "d.txt"));
}

TEST(FileUtilTempTest, TempNames)
{
    const CString folder = GetTempFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.Right(1), "/");

    // Each call creates its file at once, which keeps the names distinct. The caller has to delete
    // them, as the end of this test does.
    const CString first = MakeTempFileName(), second = MakeTempFileName();
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_NE(first, second);
    const fs::path p(first.str());
    EXPECT_TRUE(fs::is_regular_file(p));
    EXPECT_EQ(fs::file_size(p), 0u);
    EXPECT_EQ(p.filename().string().rfind("VL$", 0), 0u);
    EXPECT_EQ(p.extension(), ".tmp");
    EXPECT_EQ(fs::path(first.str()).parent_path(), fs::path(folder.str()).parent_path());
    fs::remove(first.str());
    fs::remove(second.str());

    EXPECT_EQ(MakeTempPath("jumptrain.xml"), folder + "jumptrain.xml");
}

} // namespace

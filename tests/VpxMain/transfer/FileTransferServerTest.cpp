// The file-transfer server over an in-memory link, against a transfer folder in a temporary directory:
// the commands, their error replies, the sequence and repetition rules and the confinement of paths.
#include "VpxMain/transfer/FileTransferServer.h"
#include "VpxMain/transfer/portable/FileTransferFrame.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Stands in for the UDP sockets between the server thread and the test thread, with one queue for
// each direction under one mutex. Both directions share one condition variable, so wake-ups use
// notify_all: notify_one could wake the side whose queue is still empty. The counters and the
// closed flag are atomic because they are also touched without the lock.
class MemoryLink : public IFrameTransport {
public:
    int Prepare() override {
        // Only a call after CloseReceive counts as a remake; the first call finds the link open.
        // The flag is cleared before the count rises, so a test that sees the new count can send
        // at once.
        if (receiveClosed) {
            receiveClosed = false;
            ++remade;
        }
        return 0;
    }
    void CloseReceive() override { receiveClosed = true; }
    std::atomic<bool> receiveClosed{false};
    std::atomic<int> remade{0};
    // Frames the server sent while its receive socket was closed: a controller answering at once
    // would answer a port with no socket bound to it.
    std::atomic<int> sentWhileClosed{0};
    int Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs) override {
        std::unique_lock<std::mutex> lock(m_);
        // Receive also has to wake on Interrupt, or a server waiting without a time limit could
        // not be stopped.
        auto ready = [this] { return !toServer_.empty() || interrupted_; };
        if (timeoutMs == kWaitForever)
            cv_.wait(lock, ready);
        else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
            return 0;
        // Reached with an empty queue only after Interrupt. It gives the same 0 as a time-out,
        // while frames still queued are handed out first.
        if (toServer_.empty()) return 0;
        Bytes d = std::move(toServer_.front());
        toServer_.pop_front();
        // A datagram larger than the buffer is cut and its rest is lost, since the whole entry has
        // already left the queue.
        size_t n = std::min(d.size(), capacity);
        std::memcpy(buffer, d.data(), n);
        return static_cast<int>(n);
    }
    int Send(const uint8_t* data, size_t size) override {
        std::lock_guard<std::mutex> lock(m_);
        if (receiveClosed) ++sentWhileClosed;
        toController_.emplace_back(data, data + size);
        cv_.notify_all();
        return 0;
    }
    uint64_t NowMs() override { return GetTickCount64(); }
    void Interrupt() override {
        std::lock_guard<std::mutex> lock(m_);
        // The flag is not reset, so from here on a receive on an empty queue returns at once and
        // the link serves a single server run.
        interrupted_ = true;
        cv_.notify_all();
    }

    // A datagram to the server; lost, as UDP loses it, while no receive socket is bound.
    void Put(Bytes d) {
        std::lock_guard<std::mutex> lock(m_);
        if (receiveClosed) return;
        toServer_.push_back(std::move(d));
        cv_.notify_all();
    }
    // Waits for the server's next frame; on a time-out it returns false and leaves d as it was.
    bool Take(Bytes& d, uint32_t timeoutMs) {
        std::unique_lock<std::mutex> lock(m_);
        if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return !toController_.empty(); }))
            return false;
        d = std::move(toController_.front());
        toController_.pop_front();
        return true;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Bytes> toServer_, toController_;
    bool interrupted_ = false;
};

// Takes exactly three characters, so the letters need no terminator.
std::string Letters(const FileTransferFrame& f) { return std::string(f.letters, 3); }
std::string Data(const FileTransferFrame& f) {
    // Built from the length and not from a terminator, because list entries are padded with zero
    // bytes that must survive.
    return std::string(reinterpret_cast<const char*>(f.data), f.dataLength);
}

// The controller's side, as a test drives it.
class Controller {
public:
    explicit Controller(MemoryLink& link) : link_(link) {}

    // Sends under a number of the caller's choice without advancing seq_. Passing the returned
    // number in again is how a test imitates a controller that repeats a frame.
    uint16_t SendAs(uint16_t sequence, const char* command, const std::string& data = {}) {
        uint8_t frame[kMaxDatagram];
        size_t n = EncodeFileTransferFrame(sequence, command, reinterpret_cast<const uint8_t*>(data.data()),
                                           data.size(), frame, sizeof frame);
        link_.Put(Bytes(frame, frame + n));
        return sequence;
    }
    // Counts up before sending, so the first frame has number 1. The count runs on across
    // connections and tests, since the server takes a frame with the number it had last as a
    // repetition.
    uint16_t Send(const char* command, const std::string& data = {}) { return SendAs(++seq_, command, data); }
    // NAK, ERR and FMT are taken without a sequence check, so they use up no number.
    void SendUnnumbered(const char* command) { SendAs(static_cast<uint16_t>(seq_ + 1), command); }
    // An acknowledgement carries the number of the server's frame and uses up none of the
    // controller's own.
    void Ack(const FileTransferFrame& f) { SendAs(f.sequence, "ACK"); }

    // The next frame of the server; letters "---" when none came in time.
    FileTransferFrame Next(uint32_t timeoutMs = 5000) {
        Bytes d;
        FileTransferFrame f;
        if (!link_.Take(d, timeoutMs)) {
            std::memcpy(f.letters, "---", 3);
            return f;
        }
        EXPECT_EQ(0, DecodeFileTransferFrame(d.data(), d.size(), f));
        return f;
    }
    // Takes one frame off the queue whether it matches or not, so calls must follow the order in
    // which the server answers.
    void Expect(const char* letters) {
        FileTransferFrame f = Next();
        EXPECT_EQ(letters, Letters(f));
    }
    void Open() {
        Send("ENQ");
        Expect("ACK");
    }
    void End() {
        Send("EOT");
        Expect("ACK");
    }
    // After an ERR the controller ends the connection; the number, or 0 when it was an ACK.
    int Outcome() {
        FileTransferFrame f = Next();
        // The data of an ERR is its number as text, so "33" becomes 33. Anything else but an ACK,
        // a time-out included, gives -1, which no expected result equals.
        int err = Letters(f) == "ERR" ? std::stoi(Data(f)) : Letters(f) == "ACK" ? 0 : -1;
        // Ending the connection in every case lets the next Open start from a waiting server.
        End();
        return err;
    }
    int Simple(const char* command, const std::string& data) {
        Open();
        Send(command, data);
        return Outcome();
    }
    // DSZ, FSZ: the answer's text, or "ERR nn".
    std::string Query(const char* command, const std::string& data = {}) {
        Open();
        Send(command, data);
        FileTransferFrame f = Next();
        std::string text = Letters(f) == "ERR" ? "ERR " + Data(f) : Data(f);
        // Only a real answer is acknowledged and followed by EOF; after an ERR the server sends
        // nothing more until the connection is ended.
        if (Letters(f) == command) {
            Ack(f);
            Expect("EOF");
        }
        End();
        return text;
    }
    // Frames of a listing (LST, RDR, LFP), up to EOF; empty with an ERR.
    std::vector<std::string> List(const char* command, const std::string& data = {}) {
        Open();
        Send(command, data);
        std::vector<std::string> frames;
        for (;;) {
            FileTransferFrame f = Next();
            // The first frame with other letters ends the list. If it is an ERR, the check fails
            // and prints the error number.
            if (Letters(f) != command) {
                EXPECT_EQ("EOF", Letters(f)) << Data(f);
                break;
            }
            frames.push_back(Data(f));
            // The server holds back the next frame until this one is acknowledged.
            Ack(f);
        }
        End();
        return frames;
    }
    std::string Read(const std::string& name) {
        Open();
        Send("FRD", name);
        // A read is answered with the file's size first; the content starts only after that frame
        // is acknowledged.
        FileTransferFrame f = Next();
        std::string content;
        if (Letters(f) == "FSZ") {
            Ack(f);
            // The loop body may run zero times, which is how an empty file can come back as an
            // empty string.
            for (f = Next(); Letters(f) == "FRD"; f = Next()) {
                content += Data(f);
                Ack(f);
            }
            EXPECT_EQ("EOF", Letters(f));
        } else {
            content = "ERR " + Data(f);
        }
        End();
        return content;
    }
    // Writes `content`; `ending` EOF (then EOT), EOT or CAN. The ERR number of the request, or 0.
    int Write(const std::string& name, const std::string& content, const char* ending = "EOF") {
        Open();
        // The first FWT carries the name and the later ones the content, so the server tells them
        // apart by their place in the connection.
        Send("FWT", name);
        FileTransferFrame f = Next();
        if (Letters(f) != "ACK") {
            int err = std::stoi(Data(f));
            End();
            return err;
        }
        // Empty content sends no part at all, and the ending frame follows the name directly.
        for (size_t at = 0; at < content.size(); at += kMaxFrameData) {
            Send("FWT", content.substr(at, kMaxFrameData));
            Expect("ACK");
        }
        Send(ending);
        Expect("ACK");
        // EOT as the ending closes the connection by itself. EOF and CAN only finish the file, so
        // an EOT must still follow them.
        if (std::string(ending) == "EOF") End();
        if (std::string(ending) == "CAN") {
            Send("EOT");
            Expect("ACK");
        }
        return 0;
    }

private:
    MemoryLink& link_;
    uint16_t seq_ = 0;
};

// Runs one server thread for the whole suite and talks to it through one Controller, so the
// server's state carries over from test to test. SetUp therefore clears the disk and resets the
// current folder, and a test must close each connection it opens.
class FileTransferServerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        top_ = new fs::path(fs::path(temp) / ("transfer-test-" + std::to_string(GetCurrentProcessId())));
        fs::create_directories(*top_ / "PC-HDD");
        // Must come before the thread starts, because the server finds PC-HDD from the current
        // directory.
        SetCurrentDirectoryW(top_->c_str());
        link_ = new MemoryLink;
        controller_ = new Controller(*link_);
        server_ = new std::thread([] { RunFileTransferServer(*link_); });
    }
    static void TearDownTestSuite() {
        // The order matters: the server has to be told to stop before join can return, and the
        // link may be deleted only after join, because the thread uses it until then.
        StopFileTransferThread();
        server_->join();
        delete server_;
        delete controller_;
        delete link_;
        // Windows doesn't remove a folder that is a process's current directory, so the process
        // leaves it first.
        SetCurrentDirectoryW(L"C:\\");
        std::error_code ignored;
        fs::remove_all(*top_, ignored);
        delete top_;
    }
    void SetUp() override {
        for (auto& entry : fs::directory_iterator(Root())) fs::remove_all(entry.path());
        for (auto& entry : fs::directory_iterator(*top_))
            if (entry.path().filename() != "PC-HDD") fs::remove_all(entry.path());
        // The server remembers its current folder between connections, and an earlier test may
        // have left it in one that was just deleted.
        ASSERT_EQ(0, c().Simple("CDR", "C:\\"));
    }
    static fs::path Root() { return *top_ / "PC-HDD"; }
    static Controller& c() { return *controller_; }
    static void Put(const fs::path& p, const std::string& content) {
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the server is asked about it.
        std::ofstream(p, std::ios::binary) << content;
    }
    static std::string Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // A missing file gives an empty string, just as an empty file does.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static fs::path* top_;
    static MemoryLink* link_;
    static Controller* controller_;
    static std::thread* server_;
};
fs::path* FileTransferServerTest::top_ = nullptr;
MemoryLink* FileTransferServerTest::link_ = nullptr;
Controller* FileTransferServerTest::controller_ = nullptr;
std::thread* FileTransferServerTest::server_ = nullptr;

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    // The step of 31 runs through all 256 byte values before it repeats, and i / 256 shifts each
    // following block by one. Byte 0 is 0, while byte 256 is 256 * 31 + 1 = 7937, whose low byte
    // is 1, so swapped or repeated blocks show up.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 31 + i / 256);
    return s;
}

TEST_F(FileTransferServerTest, WriteSizeReadRenameDelete) {
    const std::string content = Pattern(1000);
    EXPECT_EQ(0, c().Write("A.JBI", content));
    EXPECT_EQ(content, Get(Root() / "A.JBI"));
    // An existing file is never overwritten.
    EXPECT_EQ(13, c().Write("A.JBI", "other"));
    EXPECT_EQ(content, Get(Root() / "A.JBI"));
    // The size comes as eight decimal digits filled up with zeros.
    EXPECT_EQ("00001000", c().Query("FSZ", "A.JBI"));
    // Blanks after the name are ignored.
    EXPECT_EQ(content, c().Read("A.JBI  "));
    // REN takes the old name in a field of 36 bytes and the new name behind it: 5 characters and
    // 31 zeros put B.JBI at offset 36.
    std::string names = "A.JBI" + std::string(31, '\0') + "B.JBI";
    EXPECT_EQ(0, c().Simple("REN", names));
    EXPECT_TRUE(fs::exists(Root() / "B.JBI"));
    EXPECT_EQ(0, c().Simple("DEL", "B.JBI"));
    EXPECT_FALSE(fs::exists(Root() / "B.JBI"));
    EXPECT_EQ(11, c().Simple("DEL", "B.JBI"));
    EXPECT_EQ("ERR 11", c().Query("FSZ", "B.JBI"));
    EXPECT_EQ("ERR 11", c().Read("B.JBI"));
}

TEST_F(FileTransferServerTest, ALaterCurrentDirectoryDoesNotMoveTheTransferFolder) {
    const fs::path elsewhere = *top_ / "elsewhere";
    // This second PC-HDD lets a server that looks the folder up again succeed in the wrong place,
    // which the last check would then notice.
    fs::create_directories(elsewhere / "PC-HDD");
    ASSERT_TRUE(SetCurrentDirectoryW(elsewhere.c_str()));
    const int written = c().Write("MOVED.JBI", "content");
    const std::string listed = c().Query("FSZ", "MOVED.JBI");
    // Restored before the results are checked, so that the relative paths of later tests start
    // from the usual folder again.
    SetCurrentDirectoryW(top_->c_str());
    EXPECT_EQ(0, written);
    EXPECT_EQ("00000007", listed);
    EXPECT_EQ("content", Get(Root() / "MOVED.JBI"));
    EXPECT_FALSE(fs::exists(elsewhere / "PC-HDD" / "MOVED.JBI"));
}

TEST_F(FileTransferServerTest, EmptyAndSmallFilesRoundTrip) {
    // kMaxFrameData and one byte more lie on either side of the border between one and two written
    // parts. Reads are cut at 256 bytes instead, so that size is a border of its own.
    for (size_t size : {size_t(0), size_t(1), kMaxFrameData, kMaxFrameData + 1, size_t(256), size_t(5000)}) {
        std::string name = "S" + std::to_string(size) + ".DAT";
        std::string content = Pattern(size);
        ASSERT_EQ(0, c().Write(name, content)) << size;
        EXPECT_EQ(content, Get(Root() / name)) << size;
        EXPECT_EQ(content, c().Read(name)) << size;
    }
}

TEST_F(FileTransferServerTest, FoldersAndTheCurrentFolder) {
    EXPECT_EQ(0, c().Simple("MDR", "JOB"));
    EXPECT_TRUE(fs::is_directory(Root() / "JOB"));
    EXPECT_EQ(0, c().Simple("CDR", "JOB"));
    EXPECT_EQ((std::vector<std::string>{"0C:\\JOB"}), c().List("RDR", "0"));
    // A rooted name makes the folders it passes through, below the current folder.
    EXPECT_EQ(0, c().Write("\\SUB\\DEEP\\X.JBI", "x"));
    EXPECT_EQ("x", Get(Root() / "JOB" / "SUB" / "DEEP" / "X.JBI"));
    // SUB is found only because the write above made it below JOB, the current folder at that
    // time.
    EXPECT_EQ(0, c().Simple("CDR", "SUB"));
    EXPECT_EQ(0, c().Simple("CDR", "[..]"));
    EXPECT_EQ((std::vector<std::string>{"0C:\\JOB"}), c().List("RDR", "0"));
    EXPECT_EQ(0, c().Simple("CDR", "[..]"));
    EXPECT_EQ((std::vector<std::string>{"0C:\\"}), c().List("RDR", "0"));
    // A folder with content is not removed; an empty one is.
    EXPECT_EQ(33, c().Simple("DDR", "JOB"));
    EXPECT_EQ(0, c().Simple("MDR", "EMPTY"));
    EXPECT_EQ(0, c().Simple("DDR", "EMPTY"));
    EXPECT_FALSE(fs::exists(Root() / "EMPTY"));
    // An empty name is refused here with 11, while CDR answers an empty name with 3.
    EXPECT_EQ(11, c().Simple("DDR", ""));
    // A folder that does not exist: ERR 11 and back to the root.
    EXPECT_EQ(0, c().Simple("CDR", "JOB"));
    EXPECT_EQ(11, c().Simple("CDR", "NOPE"));
    EXPECT_EQ((std::vector<std::string>{"0C:\\"}), c().List("RDR", "0"));
    EXPECT_EQ(3, c().Simple("CDR", ""));
}

TEST_F(FileTransferServerTest, ListsGoInFramesOfSeven) {
    for (int i = 0; i < 9; ++i) Put(Root() / ("F" + std::to_string(i) + ".JBI"), "x");
    fs::create_directories(Root() / "DIR");
    std::vector<std::string> frames = c().List("LST");
    ASSERT_EQ(2u, frames.size());
    // Only the first frame starts with the four-digit count, and seven entries of 36 bytes bring
    // it to 4 + 252 = 256 bytes.
    EXPECT_EQ(4u + 7 * 36, frames[0].size());
    EXPECT_EQ("0009", frames[0].substr(0, 4));
    // The two entries left over come without a count.
    EXPECT_EQ(2u * 36, frames[1].size());
    // The names are searched for in both frames together, since the order in which a folder lists
    // its files is not part of the test.
    std::string all = frames[0].substr(4) + frames[1];
    for (int i = 0; i < 9; ++i) EXPECT_NE(std::string::npos, all.find("F" + std::to_string(i) + ".JBI"));
    // The count of 9 above already leaves the folder out; this shows that its name isn't sent
    // either.
    EXPECT_EQ(std::string::npos, all.find("DIR"));

    fs::remove_all(Root());
    fs::create_directories(Root());
    // An empty folder still gets one frame, with the count alone.
    EXPECT_EQ((std::vector<std::string>{"0000"}), c().List("LST"));
}

TEST_F(FileTransferServerTest, FolderListsShowNoDotEntries) {
    fs::create_directories(Root() / "JOB" / "A");
    fs::create_directories(Root() / "DATA");
    // Fifteen characters without an extension are too long for the list, so this folder is neither
    // counted nor shown.
    fs::create_directories(Root() / "MUCHTOOLONGNAME");
    Put(Root() / "FILE.JBI", "x");

    std::vector<std::string> frames = c().List("RDR", "1");
    ASSERT_EQ(1u, frames.size());
    const std::string& first = frames[0];
    // The leading 1 repeats the request's digit and 002 counts JOB and DATA. The folder's own
    // entry is not in the count, which is why three entries follow.
    EXPECT_EQ("1002", first.substr(0, 4));
    EXPECT_EQ(4u + 3 * 36, first.size());
    EXPECT_EQ(std::string(36, ' '), first.substr(4, 36)); // the root's own name is blank
    std::string names = first.substr(40);
    EXPECT_NE(std::string::npos, names.find("JOB"));
    EXPECT_NE(std::string::npos, names.find("DATA"));
    EXPECT_EQ(std::string::npos, names.find("[..]"));

    ASSERT_EQ(0, c().Simple("CDR", "JOB"));
    frames = c().List("RDR", "1");
    ASSERT_EQ(1u, frames.size());
    // Below the root, neither the folder's own name nor the way up is counted: the count is 1, yet
    // the entries JOB, [..] and A start at offsets 4, 40 and 76.
    EXPECT_EQ("1001", frames[0].substr(0, 4));
    EXPECT_EQ("JOB", frames[0].substr(4, 3));
    EXPECT_EQ(std::string("[..]") + std::string(32, '\0'), frames[0].substr(40, 36));
    EXPECT_EQ("A", frames[0].substr(76, 1));
}

TEST_F(FileTransferServerTest, KindListsDescendBelowTheStartFolder) {
    Put(Root() / "TOP.JBI", "x");
    Put(Root() / "TOP.JBR", "x");
    Put(Root() / "OTHER.TXT", "x");
    Put(Root() / "A" / "NAME.JBI", "x");
    Put(Root() / "A" / "B" / "DEEP.JBR", "x");
    auto entries = [](const std::vector<std::string>& frames) {
        std::vector<std::string> out;
        // Skips the count, which only the first frame has, and then steps through the 36-byte
        // entries.
        for (size_t i = 0; i < frames.size(); ++i)
            for (size_t at = i == 0 ? 4 : 0; at + 36 <= frames[i].size(); at += 36)
                out.push_back(frames[i].substr(at, 36).c_str());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The length is given because the text starts with a zero byte and would otherwise be taken as
    // empty. In the second byte, 1 selects JBI files and 3 selects JBR files as well.
    std::string mask3 = std::string("\0\3\0\0\0", 5);
    std::string mask1 = std::string("\0\1\0\0\0", 5);
    // A file in a subfolder is listed with its path from the start folder and a leading backslash,
    // which sorts after the capital letters. The inner parentheses keep the macro from splitting
    // the list at its commas.
    EXPECT_EQ((std::vector<std::string>{"TOP.JBI", "TOP.JBR", "\\A\\B\\DEEP.JBR", "\\A\\NAME.JBI"}),
              entries(c().List("LFP", mask3)));
    EXPECT_EQ((std::vector<std::string>{"TOP.JBI", "\\A\\NAME.JBI"}), entries(c().List("LFP", mask1)));
    // The start folder is taken below the root.
    EXPECT_EQ((std::vector<std::string>{"NAME.JBI"}), entries(c().List("LFP", mask1 + "\\A")));
    EXPECT_EQ((std::vector<std::string>{"NAME.JBI"}), entries(c().List("LFP", mask1 + "A")));
}

TEST_F(FileTransferServerTest, EscapeProbesAreRefusedAndTouchNothingOutside) {
    // These files really exist one level above the root, so a path that got out would find
    // something to read, delete or rename.
    Put(*top_ / "x", "outside");
    Put(*top_ / "secret.txt", "outside");
    fs::create_directories(Root() / "a");
    const std::string probes[] = {"..\\x", "a\\..\\..\\x", "C:\\x",     "\\\\host\\share\\x", "/x",
                                  "x:y",   "..",           "a\\..\\..", "..\\secret.txt"};
    for (const std::string& probe : probes) {
        SCOPED_TRACE(probe);
        EXPECT_EQ(11, c().Write(probe, "bad"));
        EXPECT_EQ(11, c().Simple("DEL", probe));
        EXPECT_EQ(11, c().Simple("MDR", probe));
        EXPECT_EQ("ERR 11", c().Query("FSZ", probe));
        EXPECT_EQ("ERR 11", c().Read(probe));
        // The first name is 13 characters long, and 23 zeros fill its field of 36, so the probe
        // lands in the second field. Both names lead outside.
        EXPECT_EQ(11, c().Simple("REN", "..\\secret.txt" + std::string(23, '\0') + probe));
        std::string mask = std::string("\0\1\0\0\0", 5);
        // Sent by hand because List expects EOF at the end, while an ERR is the right answer here.
        c().Open();
        c().Send("LFP", mask + probe);
        EXPECT_EQ(11, c().Outcome());
    }
    for (const std::string& probe : {std::string(".."), std::string("..\\.."), std::string("C:\\..\\x"),
                                     std::string("\\\\host\\share"), std::string("/x")}) {
        EXPECT_EQ(11, c().Simple("CDR", probe)) << probe;
        // A refused change of folder leaves the server in the root.
        EXPECT_EQ((std::vector<std::string>{"0C:\\"}), c().List("RDR", "0"));
    }
    // A device name is no file below the root either.
    EXPECT_NE(0, c().Write("CON", "bad"));
    EXPECT_EQ("outside", Get(*top_ / "x"));
    EXPECT_EQ("outside", Get(*top_ / "secret.txt"));
    size_t outside = 0;
    // Each comparison adds 0 or 1. Only the two files placed at the start may lie beside PC-HDD.
    for (auto& entry : fs::directory_iterator(*top_)) outside += entry.path().filename() != "PC-HDD";
    EXPECT_EQ(2u, outside);
}

TEST_F(FileTransferServerTest, ARepeatedCommandIsAnsweredButNotCarriedOutTwice) {
    Put(Root() / "A.JBI", "12345");
    c().Open();
    uint16_t del = c().Send("DEL", "A.JBI");
    c().Expect("ACK");
    EXPECT_FALSE(fs::exists(Root() / "A.JBI"));
    // Put back so that a second deletion would be visible.
    Put(Root() / "A.JBI", "again");
    c().SendAs(del, "DEL", "A.JBI"); // the controller missed the ACK
    c().Expect("ACK");
    c().End();
    EXPECT_TRUE(fs::exists(Root() / "A.JBI"));

    c().Open();
    uint16_t fsz = c().Send("FSZ", "A.JBI");
    FileTransferFrame first = c().Next();
    c().SendAs(fsz, "FSZ", "A.JBI");
    FileTransferFrame again = c().Next();
    EXPECT_EQ("FSZ", Letters(again));
    // The unacknowledged answer comes again under its old number, so the controller can tell it
    // from a new frame.
    EXPECT_EQ(first.sequence, again.sequence);
    EXPECT_EQ("00000005", Data(again));
    c().Ack(again);
    c().Expect("EOF");
    c().End();
}

// A connection whose first command never comes, only repetitions of a frame: after 16 waits a repetition
// that only steers the connection is taken as it stands (a repeated EOT ends the connection), while a
// repeated file command, answered already, is not carried out a second time (ERR 03).
TEST_F(FileTransferServerTest, SixteenRepetitionsAtTheStartOfAConnection) {
    struct Case {
        const char* command;
        std::string data;
        const char* answer;
    };
    const Case cases[] = {{"EOT", "", "ACK"}, {"DEL", "A.JBI", "ERR"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        Put(Root() / "A.JBI", "12345");
        // Every frame in the loop reuses this number, which is what makes the server take them as
        // repetitions.
        const uint16_t enq = c().Send("ENQ");
        c().Expect("ACK");
        for (int i = 0; i < 16; ++i) {
            c().SendAs(enq, k.command, k.data); // a frame of the number already taken: a repetition
            c().Expect("ACK");
        }
        // Comes without another send: after the sixteenth ACK the server acts on the repeated
        // frame itself.
        FileTransferFrame f = c().Next();
        EXPECT_EQ(k.answer, Letters(f));
        if (Letters(f) == "ERR") {
            EXPECT_EQ("03", Data(f));
            // Only the ERR case still has an open connection; the repeated EOT has closed its own.
            c().End();
        }
        EXPECT_EQ(0, IsFileTransferBusy());
        EXPECT_EQ("12345", Get(Root() / "A.JBI"));
    }
}

TEST_F(FileTransferServerTest, BusyWhileAConnectionIsOpenOnly) {
    EXPECT_EQ(0, IsFileTransferBusy());
    c().Open();
    EXPECT_NE(0, IsFileTransferBusy());
    c().End();
    // Checked right after the ACK arrives, so the server has to count as idle before it sends that
    // ACK.
    EXPECT_EQ(0, IsFileTransferBusy());
    // FMT ends the connection without an answer; the server is back to waiting, so nothing is open.
    c().Open();
    c().SendUnnumbered("FMT");
    EXPECT_EQ("---", Letters(c().Next(500)));
    // With no answer to wait for, the test polls for up to 50 * 10 ms until the server thread is
    // back at its start.
    for (int i = 0; i < 50 && IsFileTransferBusy(); ++i) Sleep(10);
    EXPECT_EQ(0, IsFileTransferBusy());
}

TEST_F(FileTransferServerTest, ASilentControllerInsideAConnectionGetsTheReceiveSocketMadeAgain) {
    c().Open();
    // Nothing comes within the 2-second window: the receive socket is closed and made again before the
    // next receive, and the server still answers.
    for (int i = 0; i < 400 && link_->remade == 0; ++i) Sleep(10);
    EXPECT_GE(link_->remade.load(), 1);
    EXPECT_FALSE(link_->receiveClosed);
    c().End();
    c().Open();
    c().End();
}

TEST_F(FileTransferServerTest, TheAnswerToAFrameResentAfterATimeOutIsHeard) {
    // 300 bytes make two parts, one of 256 and one of 44.
    const std::string content = Pattern(300);
    Put(Root() / "TWO.BIN", content);
    c().Open();
    c().Send("FRD", "TWO.BIN");
    FileTransferFrame size = c().Next();
    ASSERT_EQ("FSZ", Letters(size));
    c().Ack(size);
    FileTransferFrame first = c().Next();
    ASSERT_EQ("FRD", Letters(first));
    // Its ACK is lost: the window runs out, the receive socket is made again and the part comes again.
    FileTransferFrame again = c().Next(4000);
    ASSERT_EQ("FRD", Letters(again));
    EXPECT_EQ(first.sequence, again.sequence);
    // The resend left only once the receive socket was there again, so the ACK sent at once is heard.
    EXPECT_EQ(0, link_->sentWhileClosed.load());
    c().Ack(again);
    // One second is shorter than the window, so this part can only be the answer to the ACK and
    // not another resend.
    FileTransferFrame second = c().Next(1000);
    EXPECT_EQ("FRD", Letters(second));
    // The cast keeps the sum in 16 bits, so that 65535 is followed by 0 as in the frame's field.
    EXPECT_EQ(static_cast<uint16_t>(first.sequence + 1), second.sequence);
    EXPECT_EQ(content.substr(256), Data(second));
    c().Ack(second);
    c().Expect("EOF");
    c().End();
}

TEST_F(FileTransferServerTest, SizesOfNineDigitsAndMoreGetNoAnswer) {
    // Files of these sizes are sparse on the Linux side: setting the end costs nothing.
    auto sparse = [](const fs::path& p, uint64_t size) {
        HANDLE h =
            CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(size);
        // Moving the pointer past the end changes nothing by itself; SetEndOfFile then fixes the
        // size there without any content being written.
        SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
        SetEndOfFile(h);
        CloseHandle(h);
    };
    // The largest size that eight digits can show.
    sparse(Root() / "MAX.BIN", 99999999);
    sparse(Root() / "NINE.BIN", 100000000);
    sparse(Root() / "HUGE.BIN", 0x100000005ull); // its low 32 bits would read as 5
    EXPECT_EQ("99999999", c().Query("FSZ", "MAX.BIN"));
    for (const char* name : {"NINE.BIN", "HUGE.BIN"}) {
        c().Open();
        c().Send("FSZ", name);
        // No End follows, because the server has already left the connection without a word.
        EXPECT_EQ("---", Letters(c().Next(2500))) << name;
        c().Send("FRD", name); // outside a connection: ignored
        EXPECT_EQ("---", Letters(c().Next(300))) << name;
    }
}

TEST_F(FileTransferServerTest, WriteEndsByEotOrCan) {
    // 600 bytes take more than one part, so part of the file has been received when the ending
    // arrives.
    const std::string content = Pattern(600);
    EXPECT_EQ(0, c().Write("KEEP.DAT", content, "EOT"));
    EXPECT_EQ(content, Get(Root() / "KEEP.DAT"));
    // CAN throws away what was received, whereas EOT without an EOF before it keeps the file.
    EXPECT_EQ(0, c().Write("GONE.DAT", content, "CAN"));
    EXPECT_FALSE(fs::exists(Root() / "GONE.DAT"));
}

TEST_F(FileTransferServerTest, DiskSizeIsEightCharacters) {
    std::string text = c().Query("DSZ");
    ASSERT_EQ(8u, text.size());
    // Seven digits come first, and the eighth character is either another digit or one of K, M and
    // G. The cast is needed because isdigit is undefined for negative char values.
    for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(isdigit(static_cast<unsigned char>(text[i]))) << text;
    EXPECT_NE(std::string::npos, std::string("0123456789KMG").find(text[7])) << text;
}

} // namespace

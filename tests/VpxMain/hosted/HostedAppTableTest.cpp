// The hosted-program table over recording window objects: lookups, re-use, refusals, releases, and that the
// table deletes every object it made exactly once (its window destroyed first).
#include "VpxMain/hosted/portable/HostedAppTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Journal {
    int made = 0;
    std::map<int, int> deleted;   // object number -> deletions
    std::map<int, int> destroyed; // object number -> DestroyHost before deletion
    std::vector<std::string> calls;
    int failStartOf = -1; // object number whose next start fails
};

class RecordingApp : public IHostedApp {
public:
    RecordingApp(Journal& journal, int number) : m_journal(journal), m_number(number) {}
    ~RecordingApp() override { ++m_journal.deleted[m_number]; }
    void SetProgram(std::u16string_view file, std::u16string_view) override { m_file.assign(file); }
    const std::u16string& GetProgramFile() const override { return m_file; }
    int CreateHost(const char16_t*) override { return 0; }
    int StartApp() override {
        Log("start");
        if (m_journal.failStartOf != m_number) return 0;
        m_journal.failStartOf = -1;
        return -1;
    }
    void CloseProgram() override { Log("close"); }
    void UndockProgram() override { Log("undock"); }
    void DestroyHost() override { ++m_journal.destroyed[m_number]; }
    int Number() const { return m_number; }

private:
    void Log(const char* what) { m_journal.calls.push_back(what + std::to_string(m_number)); }
    Journal& m_journal;
    int m_number;
    std::u16string m_file;
};

class RecordingFactory : public IHostedAppFactory {
public:
    explicit RecordingFactory(Journal& journal) : m_journal(journal) {}
    std::unique_ptr<IHostedApp> MakeApp(HostedAppKind) override {
        return std::make_unique<RecordingApp>(m_journal, m_journal.made++);
    }
    void Prepare(IHostedApp&, HostedAppKind) override {}

private:
    Journal& m_journal;
};

int Number(IHostedApp* app) { return app ? static_cast<RecordingApp*>(app)->Number() : -1; }

constexpr int kUser = HostedAppTable::kUserProgram;
constexpr int kBuilt = HostedAppTable::kBuiltIn;

struct TableFixture : ::testing::Test {
    Journal journal;
    RecordingFactory factory{journal};
    HostedAppTable table;
    IHostedApp* Create(int kind, std::u16string_view file, std::u16string_view arg = u"") {
        IHostedApp* app = nullptr;
        return table.CreateApp(kind, file, arg, factory, &app) == 0 ? app : nullptr;
    }
    int Find(int kind, std::u16string_view file, std::u16string_view arg = u"",
             IHostedApp** found = nullptr) {
        IHostedApp* app = nullptr;
        int r = table.FindApp(kind, file, arg, &app);
        if (found) *found = app;
        return r;
    }
    void ExpectEachDeletedOnce() {
        for (int i = 0; i < journal.made; ++i) {
            EXPECT_EQ(journal.deleted[i], 1) << "object " << i;
            EXPECT_EQ(journal.destroyed[i], 1) << "object " << i;
        }
    }
};

TEST_F(TableFixture, UserProgramPool) {
    EXPECT_EQ(Find(kUser, u"User.exe"), 2);
    IHostedApp* user = Create(kUser, u"User.exe");
    IHostedApp* tool = Create(kUser, u"Pelmoth.exe");
    ASSERT_TRUE(user && tool);
    IHostedApp* found = nullptr;
    EXPECT_EQ(Find(kUser, u"User.exe"), 3);                 // already runs in another slot
    EXPECT_EQ(Find(kUser, u"Pelmoth.exe", u"", &found), 0); // a re-usable tool is shown again
    EXPECT_EQ(found, tool);
    for (auto name : {u"A.exe", u"B.exe", u"C.exe"}) ASSERT_TRUE(Create(kUser, name));
    EXPECT_EQ(Find(kUser, u"D.exe"), -1); // the sixth program
    EXPECT_EQ(Create(kUser, u"D.exe"), nullptr);

    // A closed program's object waits in the pool and serves the next one; no new object is made.
    table.CloseApp(u"User.exe", u"");
    EXPECT_EQ(Find(kUser, u"D.exe"), 2);
    table.ReleaseAppWnd(user);
    const int made = journal.made;
    EXPECT_EQ(Create(kUser, u"D.exe"), user);
    EXPECT_EQ(journal.made, made);
    EXPECT_EQ(table.GetAppWnd(u"D.exe", u""), user);

    // A start that fails leaves the object in the pool, named by nothing.
    table.CloseApp(u"D.exe", u"");
    table.ReleaseAppWnd(user);
    journal.failStartOf = Number(user);
    IHostedApp* out = nullptr;
    EXPECT_EQ(table.CreateApp(kUser, u"E.exe", u"", factory, &out), -1);
    EXPECT_EQ(table.GetAppWnd(u"E.exe", u""), nullptr);
    EXPECT_EQ(Create(kUser, u"E.exe"), user);

    // A program that went by itself (it stopped answering) frees its entry as well.
    table.ReleaseAppWnd(user);
    EXPECT_EQ(Find(kUser, u"E.exe"), 2);
    table.Clear();
    ExpectEachDeletedOnce();
}

TEST_F(TableFixture, BuiltInEntries) {
    const struct {
        std::u16string_view file, arg;
    } names[] = {{u"KelvadraCE.exe", u""},
                 {u"Ortvane.exe", u"/OFFSET"},
                 {u"Ortvane.exe", u"/ABSO"},
                 {u"Dimview.exe", u""}};
    for (const auto& n : names) EXPECT_EQ(Find(kBuilt, n.file, n.arg), 2);
    EXPECT_EQ(Find(kBuilt, u"User.exe"), -1);
    EXPECT_EQ(Find(7, u"User.exe"), -1);
    IHostedApp* editor = Create(kBuilt, u"KelvadraCE.exe");
    IHostedApp* offset = Create(kBuilt, u"Ortvane.exe", u"/OFFSET");
    IHostedApp* abso = Create(kBuilt, u"Ortvane.exe", u"/ABSO");
    IHostedApp* view = Create(kBuilt, u"Dimview.exe");
    ASSERT_TRUE(editor && offset && abso && view);
    EXPECT_NE(offset, abso); // two separate entries, both in use
    EXPECT_TRUE(table.IsZeroingActive());
    EXPECT_EQ(Create(kBuilt, u"Ortvane.exe", u"/OFFSET"), nullptr);
    IHostedApp* found = nullptr;
    EXPECT_EQ(Find(kBuilt, u"KelvadraCE.exe", u"", &found), 0);
    EXPECT_EQ(found, editor);

    // The editor's entry while it is being closed: no second editor until it reports its exit.
    table.CloseApp(u"KelvadraCE.exe", u"");
    EXPECT_EQ(Find(kBuilt, u"KelvadraCE.exe"), -1);
    const int editorNumber = Number(editor);
    table.ReleaseAppWnd(editor);
    EXPECT_EQ(journal.deleted[editorNumber], 1);
    EXPECT_EQ(Find(kBuilt, u"KelvadraCE.exe"), 2);

    // The zero-point tool stays in use until it has gone.
    table.CloseApp(u"Ortvane.exe", u"/ABSO");
    EXPECT_TRUE(table.IsZeroingActive());
    table.ReleaseAppWnd(abso);
    table.ReleaseAppWnd(offset);
    EXPECT_FALSE(table.IsZeroingActive());

    // The 3D view is only undocked and never released; the next request gets the same object.
    table.CloseApp(u"Dimview.exe", u"");
    table.ReleaseAppWnd(view);
    EXPECT_EQ(journal.deleted[Number(view)], 0);
    EXPECT_EQ(Find(kBuilt, u"Dimview.exe", u"", &found), 0);
    EXPECT_EQ(found, view);
    EXPECT_EQ(journal.calls.back(), "undock" + std::to_string(Number(view)));

    // A built-in whose start fails is closed and deleted; a re-used one leaves its entry empty.
    journal.failStartOf = journal.made;
    EXPECT_EQ(Create(kBuilt, u"KelvadraCE.exe"), nullptr);
    EXPECT_EQ(journal.deleted[journal.made - 1], 1);
    EXPECT_EQ(Find(kBuilt, u"KelvadraCE.exe"), 2);
    table.Clear();
    ExpectEachDeletedOnce();
}

} // namespace

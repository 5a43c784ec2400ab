// The game as a screen reader reads it: the real program, on a D-Bus session of its own with
// Qt's accessibility bridge on, read through AT-SPI (libatspi, as Orca reads it) while a game
// is played by keys. The state, the counters, the next piece and the well are there, follow
// the game and send their events, in both languages; the dialogs' controls are named.
#include <atspi/atspi.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/tool_table.h"

namespace zonky::e2e {
namespace {

struct Unref {
    void operator()(void* object) const { g_object_unref(object); }
};
using Node = std::unique_ptr<AtspiAccessible, Unref>;

std::string Owned(gchar* text) {
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}
std::string NameOf(AtspiAccessible* a) {
    return Owned(atspi_accessible_get_name(a, nullptr));
}
std::string DescriptionOf(AtspiAccessible* a) {
    return Owned(atspi_accessible_get_description(a, nullptr));
}
std::string RoleOf(AtspiAccessible* a) {
    return Owned(atspi_accessible_get_role_name(a, nullptr));
}
int ChildCount(AtspiAccessible* a) {
    return atspi_accessible_get_child_count(a, nullptr);
}
Node ChildOf(AtspiAccessible* a, int index) {
    return Node(atspi_accessible_get_child_at_index(a, index, nullptr));
}
double ValueOf(AtspiAccessible* a) {
    AtspiValue* value = atspi_accessible_get_value_iface(a);
    if (value == nullptr) return -1;
    const double current = atspi_value_get_current_value(value, nullptr);
    g_object_unref(value);
    return current;
}

// The first object under `root` (depth first) with the name, and the role unless it is empty.
Node Find(AtspiAccessible* root, const std::string& role, const std::string& name, int depth = 0) {
    if (depth > 8) return nullptr;
    for (int k = 0; k < ChildCount(root); ++k) {
        Node child = ChildOf(root, k);
        if (!child) continue;
        if ((role.empty() || RoleOf(child.get()) == role) && NameOf(child.get()) == name)
            return child;
        if (Node found = Find(child.get(), role, name, depth + 1)) return found;
    }
    return nullptr;
}

// Lets libatspi take in what arrived: events, and the changes they carry into its cache.
void Pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

struct Heard {
    std::string type;
    std::string role;
    std::string name;
};

// What Orca listens to, of what the game sends.
constexpr const char* kEvents[] = {"object:property-change",
                                   "object:property-change:accessible-value",
                                   "object:state-changed:showing"};

class ScreenReader : public EndToEnd {
  protected:
    void SetUp() override {
        EndToEnd::SetUp();
        listener_ = atspi_event_listener_new(&ScreenReader::OnEvent, this, nullptr);
        for (const char* type : kEvents) atspi_event_listener_register(listener_, type, nullptr);
    }
    void TearDown() override {
        for (const char* type : kEvents) atspi_event_listener_deregister(listener_, type, nullptr);
        g_object_unref(listener_);
        EndToEnd::TearDown();
    }

    // The program with Qt's bridge on, as a screen reader running would have it.
    std::string StartReadable() {
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        Start({}, {{"DBUS_SESSION_BUS_ADDRESS", bus ? bus : ""},
                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
        const std::string main = PassWelcome();
        // The newest program of that name: an earlier test's may not have left the registry.
        WaitUntil([&] {
            Node desktop(atspi_get_desktop(0));
            for (int k = ChildCount(desktop.get()) - 1; k >= 0 && !app_; --k)
                if (Node app = ChildOf(desktop.get(), k);
                    app && NameOf(app.get()) == "zonkymosaro" &&
                    atspi_accessible_get_process_id(app.get(), nullptr) > 0)
                    if (Node area = Find(app.get(), "canvas", "Zonky Mosaro game")) {
                        app_ = std::move(app);
                        area_ = std::move(area);
                    }
            return app_ != nullptr;
        });
        return main;
    }

    std::string Description() {
        Pump();
        return DescriptionOf(area_.get());
    }
    Node Part(int k) { return ChildOf(area_.get(), k); }

    // Pauses once a piece falls: a pause waits for the next piece to enter.
    void PauseAPiece() {
        Expect([](const Json& d) { return d["running"].boolean && !d["needPiece"].boolean; },
               "a falling piece");
        Keys({"p"});
    }

    // Waits until the game area's description starts so; fails the test at the timeout.
    std::string ExpectDescription(const std::string& start) {
        std::string now;
        const bool found = WaitUntil([&] {
            now = Description();
            return now.rfind(start, 0) == 0;
        });
        EXPECT_TRUE(found) << "expected a description starting \"" << start << "\", read \"" << now
                           << "\"";
        return now;
    }

    bool HeardOf(const std::string& type, const std::string& role, const std::string& name = "") {
        return WaitUntil([&] {
            Pump();
            for (const Heard& h : heard_)
                if (h.type == type && h.role == role && (name.empty() || h.name == name))
                    return true;
            return false;
        });
    }

    // Every cell of the well table as a reader names it, row by row.
    std::vector<std::string> WellNames() {
        Node well = Part(4);
        AtspiTable* table = atspi_accessible_get_table_iface(well.get());
        std::vector<std::string> names;
        if (table == nullptr) return names;
        for (int row = 0; row < atspi_table_get_n_rows(table, nullptr); ++row)
            for (int col = 0; col < atspi_table_get_n_columns(table, nullptr); ++col) {
                Node cell(atspi_table_get_accessible_at(table, row, col, nullptr));
                names.push_back(cell ? NameOf(cell.get()) : "?");
            }
        g_object_unref(table);
        return names;
    }

    // The well as the game holds it, in a reader's words for a Classic game's full squares.
    static std::vector<std::string> WellOf(const Json& dump, const std::string& empty,
                                           const std::string& full, const std::string& falling) {
        std::vector<std::string> names;
        const std::vector<std::int64_t> piece = dump["cur"].Ints();
        const bool moving =
            (dump["running"].boolean || dump["paused"].boolean) && !dump["needPiece"].boolean;
        for (int row = 1; row <= 20; ++row)
            for (int col = 1; col <= 12; ++col) {
                const std::int64_t code =
                    dump["well"][static_cast<std::size_t>(row + 3)][static_cast<std::size_t>(col)]
                        .number;
                std::string name = code == 250 ? empty : full;
                const int i = row - static_cast<int>(dump["row"].number);
                const int j = col - static_cast<int>(dump["col"].number);
                if (moving && i >= 0 && i < 4 && j >= 0 && j < 4 &&
                    piece.at(static_cast<std::size_t>(i * 4 + j)) != 250)
                    name = code == 250 ? falling : name + ", " + falling;
                names.push_back(name);
            }
        return names;
    }

    Node app_;
    Node area_;
    std::vector<Heard> heard_;

  private:
    static void OnEvent(AtspiEvent* event, void* self) {
        auto* reader = static_cast<ScreenReader*>(self);
        if (event->source != nullptr)
            reader->heard_.push_back(
                {event->type ? event->type : "", RoleOf(event->source), NameOf(event->source)});
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    AtspiEventListener* listener_ = nullptr;
};

TEST_F(ScreenReader, FollowsAGamePlayedByKeys) {
    const std::string main = StartReadable();
    ASSERT_TRUE(area_) << "no game area in the program's accessible tree";
    EXPECT_EQ(Description(), "No game is running. F2 starts one.");
    ASSERT_EQ(ChildCount(area_.get()), 6);
    const std::vector<std::string> parts{"Level", "Score", "Lines", "Next piece", "Well"};
    EXPECT_EQ(RoleOf(Part(5).get()), "notification");
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(NameOf(Part(k).get()), parts[static_cast<std::size_t>(k)]);
    EXPECT_EQ(RoleOf(Part(4).get()), "table");
    ASSERT_EQ(WellNames(), std::vector<std::string>(240, "empty"));

    PlayClassicUntilARowGoes(main);
    const Json played = program_->Dump();
    const std::string counters =
        "level 1, score " + std::to_string(played["shownScore"].number) + ", lines 1";
    const std::string running = ExpectDescription("Classic game running: " + counters);
    EXPECT_NE(running.find(", next piece: "), std::string::npos) << running;
    EXPECT_EQ(ValueOf(Part(2).get()), 1);
    EXPECT_EQ(ValueOf(Part(1).get()), static_cast<double>(played["shownScore"].number));
    EXPECT_FALSE(DescriptionOf(Part(3).get()).empty());
    EXPECT_TRUE(HeardOf("object:property-change:accessible-value", "label", "Lines"));
    EXPECT_TRUE(HeardOf("object:property-change:accessible-description", "canvas"));
    EXPECT_TRUE(HeardOf("object:property-change:accessible-name", "table cell"));
    // The news a reader speaks as it shows: the rows cleared, then a game's end.
    EXPECT_TRUE(
        HeardOf("object:state-changed:showing", "notification", "Rows cleared: 1: " + counters));

    // The well as a table: the same cells as the game's, the falling piece's marked.
    PauseAPiece();
    ExpectDescription("Classic game paused (P resumes it): " + counters);
    const Json still = program_->Dump();
    EXPECT_TRUE(still["paused"].boolean);
    EXPECT_EQ(WellNames(), WellOf(still, "empty", "full", "falling piece: full"));
    Shot("paused");

    Keys({"p", "alt+x"});
    ExpectDescription("Game over: " + counters + ".");
    EXPECT_TRUE(
        HeardOf("object:state-changed:showing", "notification", "Game over: " + counters + "."));
    EXPECT_NE(x_->WaitForWindow("^The record is established!$"), "");
}

TEST_F(ScreenReader, SpeaksTheLanguageChosenAtRunTimeAndNamesTheDialogs) {
    const std::string main = StartReadable();
    ASSERT_TRUE(area_);
    // Russian, chosen in Options through the reader's actions.
    Keys({"F3"});
    ASSERT_NE(x_->WaitForWindow("^Options$"), "");
    Node options = Find(app_.get(), "dialog", "Options");
    ASSERT_TRUE(options);
    EXPECT_TRUE(Find(options.get(), "", "Turn anticlockwise"));
    EXPECT_TRUE(Find(options.get(), "", "Turn clockwise"));
    Node russian = Find(options.get(), "radio button", "Russian");
    ASSERT_TRUE(russian);
    // The reader moves the focus there; the keys do the rest.
    AtspiComponent* component = atspi_accessible_get_component_iface(russian.get());
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(atspi_component_grab_focus(component, nullptr));
    g_object_unref(component);
    Keys({"space", "Return"});
    ExpectDescription("Игра не идёт. F2 начинает новую.");
    EXPECT_EQ(NameOf(area_.get()), "Игра Zonky Mosaro");
    EXPECT_TRUE(HeardOf("object:property-change:accessible-name", "canvas", "Игра Zonky Mosaro"));
    EXPECT_EQ(NameOf(Part(0).get()), "Тур");
    EXPECT_EQ(NameOf(Part(2).get()), "Линии");
    EXPECT_EQ(NameOf(Part(4).get()), "Стакан");

    PlayClassicUntilARowGoes(main);
    const Json played = program_->Dump();
    const std::string score = std::to_string(played["shownScore"].number);
    ExpectDescription("Идёт игра Classic: тур 1, очки " + score + ", линии 1, следующая фигура: ");
    PauseAPiece();
    ExpectDescription("Игра Classic на паузе");
    EXPECT_EQ(WellNames(),
              WellOf(program_->Dump(), "пусто", "заполнена", "падающая фигура: заполнена"));

    // The game's end, the name dialog, and the best players read as lines.
    Keys({"p", "alt+x"});
    ExpectDescription("Игра окончена: тур 1, очки " + score + ", линии 1.");
    const std::string input = x_->WaitForWindow("^Установлен рекорд!$");
    ASSERT_NE(input, "");
    Node dialog = Find(app_.get(), "dialog", "Установлен рекорд!");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Find(dialog.get(), "text", "Введите своё имя"));
    EXPECT_TRUE(Find(dialog.get(), "scroll bar", "Аватар 1 из 25"));
    x_->Focus(input);
    ASSERT_TRUE(x_->Type("Anna", 40));
    Keys({"Return"});
    const std::string best = x_->WaitForWindow("^Лучшие игроки$");
    ASSERT_NE(best, "");
    x_->Focus(best);
    Shot("best-players");
    Node row;
    ASSERT_TRUE(WaitUntil([&] {
        row = Find(app_.get(), "list item", "1. Anna, тур 1, очки " + score + ", игра сохранена");
        return row != nullptr;
    }));
    // The row's game, from the keyboard alone: Tab to the row, Enter.
    for (int k = 0; k < 6 && program_->Dump()["focus"].text != "QWidget"; ++k) Keys({"Tab"});
    ASSERT_EQ(program_->Dump()["focus"].text, "QWidget");
    Keys({"Return"});
    ExpectDescription("Повтор игры игрока Anna, скорость 1x: тур 1");
    Shot("watching");
}

}  // namespace
}  // namespace zonky::e2e

int main(int argc, char** argv) {
    bool listing = false;
    for (int k = 1; k < argc; ++k)
        listing = listing || std::strcmp(argv[k], "--gtest_list_tests") == 0;
    // A D-Bus session of its own: no desktop's reader hears the test's program, and the
    // accessibility bus and registry it starts are the test's.
    if (!listing && std::getenv("ZONKY_PRIVATE_BUS") == nullptr) {
        const char* path = std::getenv("PATH");
        zonky::test::RequireTool("dbus-run-session", path ? path : "");
        setenv("ZONKY_PRIVATE_BUS", "1", 1);
        std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
        for (int k = 0; k < argc; ++k) args.push_back(argv[k]);
        args.push_back(nullptr);
        execvp(args[0], args.data());
        std::perror("dbus-run-session");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    if (!listing && atspi_init() > 1) {
        std::fprintf(stderr, "the AT-SPI bus cannot be reached (package at-spi2-core)\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}

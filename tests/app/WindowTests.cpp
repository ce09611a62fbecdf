// The window without runs: layout, the select-all coupling, the remembered selection, the
// status line and the refusals before a run starts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "app/CheckListBox.h"
#include "app/QtTranslations.h"
#include "common/settings/IniFile.h"
#include "common/settings/LastFolder.h"
#include "crawl/Catalog.h"
#include "crawl/PartFile.h"
#include "tests/app/WindowTestKit.h"
#include "tests/support/ScopedEnvironment.h"

namespace kavrin::test {
namespace {

// Builds the QString from the view's pointer and its length, so the text needs no terminating
// null; the layout test compares each list item with the catalogue entry through it.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Walks every index and adds one for each ticked item, so an empty list gives 0 and a full one
// gives Count().
int TickedCount(const CheckListBox& list) {
    int ticked = 0;
    for (int i = 0; i < list.Count(); ++i)
        ticked += list.Checked(i) ? 1 : 0;
    return ticked;
}

// Focus checks and key presses reach the form only once it is both exposed and active, so both
// waits come before any test touches it. A fatal assertion inside this helper ends only the
// helper; the calling test goes on.
void ShowActive(TFrmMain& form) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// The user's own toggles: a click on the item's check box, or space on the current item.
void ClickCheckBox(CheckListBox& list, int index) {
    // The click goes to the centre of the rect the list gives for the item's check box. Scrolling
    // the item into view first keeps that point inside the viewport for items lower in the list.
    list.scrollToItem(list.item(index));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.CheckBoxRect(index).center());
}

// The keyboard path: the row becomes current and space toggles it, as a user would. Unlike
// SetChecked, this runs the list's own toggle handling.
void PressSpaceOn(CheckListBox& list, int index) {
    list.setCurrentRow(index);
    QTest::keyClick(&list, Qt::Key_Space);
}

// The form's default state at the harness's font: its size, captions, list contents, geometry,
// focus chain and which controls start enabled.
TEST(WindowLayout, ControlsCaptionsListsAndTabOrderAreAsDesigned) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;

    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("カヴリン結婚式場情報取得ソフト"));
    // Today's form is the default and the smallest size.
    EXPECT_EQ(form.size(), QSize(341, 320));
    EXPECT_EQ(form.minimumSize(), QSize(341, 320));
    // The window can be resized, but it offers no maximise button.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(form.chkArea->text(), QString::fromUtf8(" 所在地の選択 : "));
    EXPECT_EQ(form.chkCtgr->text(), QString::fromUtf8(" 式場の形式・条件選択 : "));
    EXPECT_EQ(form.btnAction->text(), QString::fromUtf8("取得開始 (&R)"));
    EXPECT_EQ(form.btnCancel->text(), QString::fromUtf8("キャンセル (&C)"));
    // The status line starts as two ideographic spaces (U+3000) and not as an empty string.
    EXPECT_EQ(form.lblStatus->text(), QString::fromUtf8("\u3000\u3000"));

    // 47 areas and 16 categories, each in catalogue order; the loops check every item's text
    // against the catalogue arrays.
    ASSERT_EQ(form.lstArea->Count(), 47);
    ASSERT_EQ(form.lstCtgr->Count(), 16);
    for (int i = 0; i < 47; ++i) {
        EXPECT_EQ(form.lstArea->item(i)->text(), Utf8(kPrefectureNames[static_cast<size_t>(i)]));
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(form.lstCtgr->item(i)->text(), Utf8(kCategoryNames[static_cast<size_t>(i)]));
    }
    // One spot check per list at index 12, the index that later tests tick as the single area.
    EXPECT_EQ(form.lstArea->item(12)->text(), QString::fromUtf8("東京都"));
    EXPECT_EQ(form.lstCtgr->item(12)->text(), QString::fromUtf8("駅直結・5分以内"));
    // No settings file exists yet, so nothing starts ticked.
    EXPECT_EQ(TickedCount(*form.lstArea) + TickedCount(*form.lstCtgr), 0);

    // At 341x320 the area list stops at 225 so that the two 28 px buttons fit under it (230 and
    // 258). The category list runs down to 288. The 16 px progress bar fills the bottom row: 304 +
    // 16 = 320.
    EXPECT_EQ(form.lstArea->geometry(), QRect(8, 28, 140, 197));
    EXPECT_EQ(form.lstCtgr->geometry(), QRect(153, 28, 180, 260));
    EXPECT_EQ(form.btnAction->geometry(), QRect(8, 230, 140, 28));
    EXPECT_EQ(form.btnCancel->geometry(), QRect(8, 258, 140, 28));
    EXPECT_EQ(form.prgBar->geometry(), QRect(0, 304, 341, 16));
    // The status line is right-aligned to 333. That leaves the same 8 px margin as the category
    // list, whose edge is at 153 + 180 = 333.
    EXPECT_EQ(form.lblStatus->geometry().x() + form.lblStatus->width(), 333);
    // Captions must not be cut: a box is at least as wide as its text needs.
    for (QCheckBox* box : {form.chkArea, form.chkCtgr}) {
        // The box's width may exceed its size hint but never fall below it, and its right edge
        // stays inside the 341 px form.
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_LE(box->geometry().right(), 341);
    }
    EXPECT_EQ(form.prgBar->minimum(), 0);
    EXPECT_EQ(form.prgBar->maximum(), 100);
    EXPECT_EQ(form.prgBar->value(), 0);

    // Widgets with NoFocus, such as the labels and the progress bar, are skipped. Each listed
    // widget must be the next focusable one after the one before it.
    const std::vector<QWidget*> tabOrder = {form.chkArea, form.lstArea,   form.chkCtgr,
                                            form.lstCtgr, form.btnAction, form.btnCancel};
    for (size_t i = 0; i + 1 < tabOrder.size(); ++i) {
        QWidget* next = tabOrder[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, tabOrder[i + 1]) << "after " << tabOrder[i]->objectName().toStdString();
    }

    for (QWidget* idle : std::initializer_list<QWidget*>{form.chkArea, form.lstArea, form.chkCtgr,
                                                         form.lstCtgr, form.btnAction}) {
        EXPECT_TRUE(idle->isEnabled());
    }
    // Cancel is only for a running crawl, so it starts disabled while everything else is enabled.
    EXPECT_FALSE(form.btnCancel->isEnabled());
    EXPECT_FALSE(form.chkArea->isChecked());
    EXPECT_FALSE(form.chkCtgr->isChecked());
}

// Whatever the font: every control inside the window and clear of the others, every caption
// and item whole, every category in view, and a run's texts fit their lines.
void ExpectNothingCutOff(TFrmMain& form) {
    // Each pair of the eight controls is compared once (j starts past i), which makes 28 overlap
    // checks, and each control must also lie inside the form's rect.
    const std::vector<QWidget*> controls = {form.chkArea,   form.lstArea,   form.chkCtgr,
                                            form.lstCtgr,   form.btnAction, form.btnCancel,
                                            form.lblStatus, form.prgBar};
    for (size_t i = 0; i < controls.size(); ++i) {
        const QString name = controls[i]->objectName();
        EXPECT_TRUE(form.rect().contains(controls[i]->geometry())) << name.toStdString();
        for (size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << name.toStdString() << " and " << controls[j]->objectName().toStdString();
        }
    }
    // A check box must be at least as tall as both its text line and the style's indicator, so
    // neither the caption nor the tick box is clipped vertically.
    for (QCheckBox* box : {form.chkArea, form.chkCtgr}) {
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_GE(box->height(), box->fontMetrics().height());
        EXPECT_GE(box->height(), box->style()->pixelMetric(QStyle::PM_IndicatorHeight));
    }
    for (QPushButton* button : {form.btnAction, form.btnCancel}) {
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_GE(button->height(), button->sizeHint().height());
    }
    for (CheckListBox* list : {form.lstArea, form.lstCtgr}) {
        // The widest item, as sizeHintForColumn gives it, must fit the viewport, so no item text
        // needs a horizontal scroll.
        EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width())
            << list->objectName().toStdString();
        EXPECT_GE(list->visualItemRect(list->item(0)).height(), list->fontMetrics().height());
    }
    // Item 15 is the last of the 16 categories. QRect::bottom is inclusive, so it must end no
    // lower than viewport height minus one, and the whole list then shows without scrolling.
    const QRect lastCategory = form.lstCtgr->visualItemRect(form.lstCtgr->item(15));
    EXPECT_LE(lastCategory.bottom(), form.lstCtgr->viewport()->height() - 1);

    // Fills the status line with wide sample counts so that the width check below measures text
    // longer than usual.
    form.ShowStatusText({1, 45, 250, 249});
    EXPECT_LE(form.lblStatus->fontMetrics().horizontalAdvance(form.lblStatus->text()),
              form.lblStatus->width());
    EXPECT_GE(form.lblStatus->height(), form.lblStatus->fontMetrics().height());
    // Hand-written sample of the widest progress text, with every field at its largest width; the
    // bar must hold it in one line.
    const QString barText =
        QString::fromUtf8("47/47 都道府県・12345件・経過 10:23:45・残り約 10時間59分");
    EXPECT_LE(form.prgBar->fontMetrics().horizontalAdvance(barText), form.prgBar->width());
    EXPECT_GE(form.prgBar->height(), form.prgBar->fontMetrics().height());
}

// Run again by the test list at 144 and 192 dpi, the fonts of a desktop set to 1.5 and 2 times.
TEST(WindowLayout, NothingIsCutOffAtTheDesktopsFontSize) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    ShowActive(form);
    // The form's fonts follow the desktop's: 12 px at 96 dpi.
    const double scale = form.logicalDpiY() / 96.0;
    EXPECT_NEAR(QFontInfo(form.font()).pixelSize(), 12 * scale, 1.0);
    // The window opens at its minimum size, so the layout has no spare room and any clipping would
    // show up here.
    EXPECT_EQ(form.size(), form.minimumSize());
    ExpectNothingCutOff(form);
}

// Growing the fonts must grow the window's minimum size rather than clip text. The wait covers the
// layout, which reacts to the font change through events and not at once.
TEST(WindowLayout, ALargerFontGrowsTheWindowAndNothingIsCutOff) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    ShowActive(form);
    const QSize before = form.size();
    // The lists have a font of their own.
    for (QWidget* widget : std::initializer_list<QWidget*>{&form, form.lstArea, form.lstCtgr}) {
        QFont twice = widget->font();
        twice.setPointSizeF(twice.pointSizeF() * 2);
        widget->setFont(twice);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.width() > before.width(); }));
    // One more event pass after the width has grown lets the rest of the relayout finish before
    // the height and clipping checks.
    QCoreApplication::processEvents();
    EXPECT_GT(form.minimumHeight(), before.height());
    ExpectNothingCutOff(form);
}

// All the added room goes to the lists. At 200 px wider and 300 px taller, the area list grows
// from 140x197 to 240x497 and the category list from 180x260 to 280x560. The buttons move down by
// 300 and the bar moves to 620 - 16 = 604.
TEST(WindowLayout, ALargerWindowGivesTheRoomToTheLists) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    ShowActive(form);
    form.resize(541, 620);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.prgBar->width() == 541; }));
    EXPECT_EQ(form.lstArea->geometry(), QRect(8, 28, 240, 497));
    EXPECT_EQ(form.lstCtgr->geometry(), QRect(253, 28, 280, 560));
    EXPECT_EQ(form.btnAction->geometry(), QRect(8, 530, 240, 28));
    EXPECT_EQ(form.btnCancel->geometry(), QRect(8, 558, 240, 28));
    EXPECT_EQ(form.prgBar->geometry(), QRect(0, 604, 541, 16));
    // right() is inclusive, so 532 means x + width = 533: still the 8 px margin from the 541 px
    // edge.
    EXPECT_EQ(form.lblStatus->geometry().right(), 532);
    // Never smaller than the form.
    form.resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(341, 320));
}

// Both lists couple with their select-all box the same way.
struct ListUnderTest {
    const char* name;
    QCheckBox* TFrmMain::*box;
    CheckListBox* TFrmMain::*list;
};

class SelectAllCoupling : public ::testing::TestWithParam<ListUnderTest> {
protected:
    // Runs after the members are built, so form is already valid here; the window is shown and
    // active before any click in the tests.
    void SetUp() override {
        ShowActive(form);
        box = form.*GetParam().box;
        list = form.*GetParam().list;
    }

    // harness must be declared before form: form binds to *harness.form during member
    // initialisation, which follows declaration order.
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    QCheckBox* box = nullptr;
    CheckListBox* list = nullptr;
};

// Focus starts on the start button, so the final check proves that clicking the box itself moves
// focus to its list.
TEST_P(SelectAllCoupling, BoxTicksAndUnticksEveryItemAndFocusesTheList) {
    form.btnAction->setFocus();
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(TickedCount(*list), list->Count());
    EXPECT_EQ(QApplication::focusWidget(), list);

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(TickedCount(*list), 0);
}

// With every item ticked, unticking item 12 by mouse clears the box but leaves the other Count() -
// 1 items ticked.
TEST_P(SelectAllCoupling, UntickingOneItemClearsTheBoxAndKeepsTheOthers) {
    QTest::mouseClick(box, Qt::LeftButton);
    ClickCheckBox(*list, 12);
    EXPECT_FALSE(list->Checked(12));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(TickedCount(*list), list->Count() - 1);
}

// Every item but the last is set from code, which leaves the box clear. The user's tick on the
// last item then marks the box without changing any other item.
TEST_P(SelectAllCoupling, TickingTheLastUntickedItemOnlyMarksTheBox) {
    const int last = list->Count() - 1;
    for (int i = 0; i < last; ++i)
        list->SetChecked(i, true);
    // Code that sets item states does not run the handler.
    EXPECT_FALSE(box->isChecked());

    PressSpaceOn(*list, last);
    EXPECT_TRUE(list->Checked(last));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(TickedCount(*list), list->Count());

    // And the same by mouse, starting over from one unticked item.
    ClickCheckBox(*list, 3);
    EXPECT_FALSE(box->isChecked());
    ClickCheckBox(*list, 3);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(TickedCount(*list), list->Count());
}

// Two user ticks while the rest stay unticked leave the box clear and exactly those two items
// ticked.
TEST_P(SelectAllCoupling, TickingWhileOthersStayUntickedChangesNothingElse) {
    ClickCheckBox(*list, 1);
    PressSpaceOn(*list, 5);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(TickedCount(*list), 2);
    EXPECT_TRUE(list->Checked(1));
    EXPECT_TRUE(list->Checked(5));
}

// The lambda names each instance by its param's name, giving the suffixes Area and Category.
INSTANTIATE_TEST_SUITE_P(
    BothLists, SelectAllCoupling,
    ::testing::Values(ListUnderTest{"Area", &TFrmMain::chkArea, &TFrmMain::lstArea},
                      ListUnderTest{"Category", &TFrmMain::chkCtgr, &TFrmMain::lstCtgr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Remembered selection ----

struct LoadCase {
    const char* name;
    const char* file;  // settings file content; nullptr: no file
    std::vector<int> areas;
    std::vector<int> categories;
    bool areaBox;
    bool categoryBox;
    int areaRow;
    int categoryRow;
};

// Half-open: Range(0, 16) gives 0 to 15, and from >= to gives an empty vector.
std::vector<int> Range(int from, int to) {
    std::vector<int> indexes;
    for (int i = from; i < to; ++i)
        indexes.push_back(i);
    return indexes;
}

// Indexes come out in ascending order, so they compare directly with the cases' sorted vectors.
std::vector<int> TickedIndexes(const CheckListBox& list) {
    std::vector<int> ticked;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Checked(i)) ticked.push_back(i);
    }
    return ticked;
}

class LoadSelection : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadSelection, TicksWhatTheFileRemembersAfterTheWindowIsShown) {
    const LoadCase& c = GetParam();
    WindowHarness harness;
    // The harness built the form already, yet this file still counts: the selection is read only
    // after show, as the check below shows.
    if (c.file) WriteBytes(harness.SettingsPath(), c.file);
    TFrmMain& form = *harness.form;

    form.show();
    // Loaded through a posted event, once the window is up.
    EXPECT_TRUE(TickedIndexes(*form.lstArea).empty());
    QCoreApplication::processEvents();

    EXPECT_EQ(TickedIndexes(*form.lstArea), c.areas);
    EXPECT_EQ(TickedIndexes(*form.lstCtgr), c.categories);
    EXPECT_EQ(form.chkArea->isChecked(), c.areaBox);
    EXPECT_EQ(form.chkCtgr->isChecked(), c.categoryBox);
    EXPECT_EQ(form.lstArea->currentRow(), c.areaRow);
    EXPECT_EQ(form.lstCtgr->currentRow(), c.categoryRow);
}

// Each character of Area and Category stands for the item at its index, and only '1' ticks.
// OnlyTokyo's 13 characters reach index 12. 46 ones leave index 46 clear, so the box stays off. 50
// characters tick all 47, and the extra characters are dropped. Section and key names match
// regardless of case. Keys in other sections are ignored. In each case the current row is the
// first ticked index, or 0 when none is ticked.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSelection,
    ::testing::Values(
        LoadCase{"NoFile", nullptr, {}, {}, false, false, 0, 0},
        LoadCase{"AllCategories",
                 "[Config]\r\nCategory=1111111111111111\r\n",
                 {},
                 Range(0, 16),
                 false,
                 true,
                 0,
                 0},
        LoadCase{"OnlyTokyo", "[Config]\r\nArea=0000000000001\r\n", {12}, {}, false, false, 12, 0},
        LoadCase{"FortySixAreas",
                 "[Config]\r\nArea=1111111111111111111111111111111111111111111111\r\n",
                 Range(0, 46),
                 {},
                 false,
                 false,
                 0,
                 0},
        LoadCase{"FiftyCharacters",
                 "[config]\r\nAREA=11111111111111111111111111111111111111111111111111\r\n",
                 Range(0, 47),
                 {},
                 true,
                 false,
                 0,
                 0},
        LoadCase{"OnlyTheCharacterOneTicks",
                 "[Config]\r\nCategory=x1a1 0\r\nArea=\r\n",
                 {},
                 {1, 3},
                 false,
                 false,
                 0,
                 1},
        LoadCase{"OtherSectionsIgnored",
                 "[Other]\r\nArea=1\r\n[Config]\r\nCategory=0010000000000000\r\n",
                 {},
                 {2},
                 false,
                 false,
                 0,
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// With both lists fully ticked, both boxes end up marked and focus ends on the prefecture list.
TEST(LoadSelectionFocus, BothListsFullEndsWithFocusOnThePrefectures) {
    WindowHarness harness;
    WriteBytes(harness.SettingsPath(),
               "[Config]\r\nCategory=1111111111111111\r\nArea=" + std::string(47, '1') + "\r\n");
    ShowActive(*harness.form);
    QCoreApplication::processEvents();
    EXPECT_TRUE(harness.form->chkArea->isChecked());
    EXPECT_TRUE(harness.form->chkCtgr->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), harness.form->lstArea);
}

// Closing while idle saves the selection. Area was "1", so index 0 started ticked; after the
// toggles the saved string has '1' only at 12 and 26. The comment, the Window section and SiteRoot
// survive, the file still begins with its original bytes (rfind at 0 is a starts-with check), and
// no message is shown.
TEST(SaveSelection, ClosingWhileIdleWritesBothListsAndKeepsTheRestOfTheFile) {
    WindowHarness harness;
    WriteBytes(harness.SettingsPath(),
               "; notes\r\n[Window]\r\nLeft=10\r\n[Config]\r\nSiteRoot=http://example.test\r\n"
               "Area=1\r\n");
    TFrmMain& form = *harness.form;
    form.show();
    QCoreApplication::processEvents();
    form.lstArea->SetChecked(0, false);
    form.lstArea->SetChecked(12, true);
    form.lstArea->SetChecked(26, true);

    EXPECT_TRUE(form.close());

    const IniFile settings(harness.SettingsPath());
    std::string area(47, '0');
    area[12] = '1';
    area[26] = '1';
    EXPECT_EQ(settings.ReadString("Config", "Area", ""), area);
    EXPECT_EQ(settings.ReadString("Config", "Category", ""), std::string(16, '0'));
    EXPECT_EQ(settings.ReadString("Config", "SiteRoot", ""), "http://example.test");
    EXPECT_EQ(settings.ReadString("Window", "Left", ""), "10");
    EXPECT_EQ(ReadBytes(harness.SettingsPath()).rfind("; notes\r\n[Window]\r\nLeft=10\r\n", 0), 0u);
    EXPECT_TRUE(harness.dialogs->messages.empty());
}

// With no file, SaveSelection creates one with CRLF line ends: the Config section, then 16
// category characters, then 47 area characters.
TEST(SaveSelection, NewFileHoldsTheSectionThenCategoryThenArea) {
    WindowHarness harness;
    harness.form->lstCtgr->SetChecked(15, true);
    harness.form->SaveSelection();
    EXPECT_EQ(ReadBytes(harness.SettingsPath()),
              "[Config]\r\nCategory=0000000000000001\r\nArea=" + std::string(47, '0') + "\r\n");
}

// When the settings file's folder is missing, SaveSelection does not create the folder.
TEST(SaveSelection, MissingFolderWritesNothing) {
    TempFolder folder;
    TFrmMainOptions options;
    options.settingsPath = folder / "gone/kavrin.ini";
    options.dialogs = std::make_shared<FakeDialogs>();
    options.taskbar = std::make_shared<FakeTaskbar>(false);
    TFrmMain form(options);
    form.SaveSelection();
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

// ---- Status line ----

TEST(StatusLine, ShowsPrefectureAndCountsRightAligned) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    const struct {
        CrawlCounters counters;
        const char* text;
    } cases[] = {
        {{1, 12, 25, 3}, "東京都 - 結婚式場情報 取得中 3件/25件"},
        {{3, 46, 1234, 0}, "沖縄県 - 結婚式場情報 取得中 0件/1234件"},
        {{1, 0, 0, -1}, "北海道 - 結婚式場情報 取得中 -1件/0件"},
        {{1, 12, 25, 3, 1, 2}, "東京都 - 結婚式場情報 取得中 3件/25件 再試行 1/2"},
        // Before the result list is read there are no counts to show.
        {{1, 12, 0, 0, 2, 2}, "東京都 - 検索結果を取得中 再試行 2/2"},
    };
    for (const auto& c : cases) {
        form.ShowStatusText(c.counters);
        EXPECT_EQ(form.lblStatus->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(form.lblStatus->x() + form.lblStatus->width(), 333);
        EXPECT_GE(form.lblStatus->x(), 0) << c.text;
    }
}

// SetUpProgress takes the bar's maximum from the first field, 3, and sends the launcher nothing.
// Each StepProgress then advances by one whatever the other fields hold, and it reports (value,
// maximum) to the launcher: (1, 3), then (2, 3).
TEST(Progress, SetUpAndStepDriveTheBarAndTheLauncher) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    form.SetUpProgress({3, 0, 0, 0});
    EXPECT_EQ(form.prgBar->maximum(), 3);
    EXPECT_EQ(form.prgBar->value(), 0);
    EXPECT_TRUE(harness.taskbar->values.empty());
    form.StepProgress({3, 0, 0, 0});
    form.StepProgress({3, 12, 0, 0});
    EXPECT_EQ(form.prgBar->value(), 2);
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {{1, 3}, {2, 3}};
    EXPECT_EQ(harness.taskbar->values, expected);
}

// ---- Refusals before a run ----

TEST(StartRefused, NoPrefectureThenNoCategory) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    form.lstCtgr->SetChecked(0, true);
    form.btnAction->click();
    ASSERT_EQ(harness.dialogs->messages.size(), 1u);
    EXPECT_EQ(harness.dialogs->messages[0].text,
              QString::fromUtf8("都道府県は１つ以上を選択してください。"));
    EXPECT_EQ(harness.dialogs->messages[0].caption, "Error");
    EXPECT_EQ(harness.dialogs->messages[0].style, MessageStyle::Notice);

    form.lstCtgr->SetChecked(0, false);
    form.lstArea->SetChecked(46, true);
    form.btnAction->click();
    ASSERT_EQ(harness.dialogs->messages.size(), 2u);
    EXPECT_EQ(harness.dialogs->messages[1].text,
              QString::fromUtf8("式場の形式・条件は１つ以上を選択してください。"));
    EXPECT_EQ(harness.dialogs->messages[1].caption, "Error");

    EXPECT_TRUE(harness.dialogs->saveDefaults.empty());
    EXPECT_FALSE(form.btnCancel->isEnabled());
}

// The harness takes SiteRoot from the file here. An address with a path is refused; the message
// quotes the value and names the settings file, and no worker starts.
TEST(StartRefused, BadSiteRootIsNamedWithItsSettingsFileAndNoRunStarts) {
    WindowHarness harness(std::nullopt);
    WriteBytes(harness.SettingsPath(), "[Config]\r\nSiteRoot=http://127.0.0.1:9/wedding/\r\n");
    TFrmMain& form = *harness.form;
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
    form.btnAction->click();
    ASSERT_EQ(harness.dialogs->messages.size(), 1u);
    const QString text = harness.dialogs->messages[0].text;
    EXPECT_TRUE(text.contains("\"http://127.0.0.1:9/wedding/\"")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(harness.SettingsPath().string())))
        << text.toStdString();
    EXPECT_EQ(harness.dialogs->messages[0].caption, "Error");
    EXPECT_EQ(harness.dialogs->messages[0].style, MessageStyle::Notice);
    EXPECT_TRUE(harness.dialogs->saveDefaults.empty());
    EXPECT_FALSE(form.HasWorker());
    EXPECT_TRUE(form.btnAction->isEnabled());
    EXPECT_FALSE(form.btnCancel->isEnabled());
}

// ---- The first run: no site address yet ----

const QString kSiteRootTitle = QString::fromUtf8("接続先の設定");
const QString kSiteRootPrompt =
    QString::fromUtf8("取得先サイトのアドレスを入力してください（例: https://www.example.jp）");

// The first two answers are refused in turn, each with the value quoted. The third is stored
// trimmed and without its trailing slash. saveAnswer is empty, so the save dialog that follows is
// cancelled and the window stays idle.
TEST(FirstRun, AsksForTheSiteUntilAValidAddressThenSavesItAndGoesOnToTheSaveDialog) {
    WindowHarness harness(std::nullopt);
    TFrmMain& form = *harness.form;
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
    harness.dialogs->inputAnswers = {"ftp://venues.test", "https://www.kavrin.example",
                                     " http://127.0.0.1:9/ "};
    form.btnAction->click();

    ASSERT_EQ(harness.dialogs->inputs.size(), 3u);
    for (const auto& input : harness.dialogs->inputs) {
        EXPECT_EQ(input.caption, kSiteRootTitle);
        EXPECT_EQ(input.text, kSiteRootPrompt);
    }
    // A bad address, and the placeholder, are refused with the value and asked again.
    ASSERT_EQ(harness.dialogs->messages.size(), 2u);
    EXPECT_EQ(harness.dialogs->messages[0].text,
              QString::fromUtf8("接続先のアドレスが正しくありません。\nftp://venues.test"));
    EXPECT_EQ(harness.dialogs->messages[0].caption, "Error");
    EXPECT_EQ(harness.dialogs->messages[0].style, MessageStyle::Notice);
    EXPECT_EQ(
        harness.dialogs->messages[1].text,
        QString::fromUtf8("接続先のアドレスが正しくありません。\nhttps://www.kavrin.example"));
    EXPECT_EQ(IniFile(harness.SettingsPath()).ReadString("Config", "SiteRoot", ""),
              "http://127.0.0.1:9");
    EXPECT_EQ(harness.dialogs->saveDefaults.size(), 1u);  // cancelled: the window stays idle
    EXPECT_FALSE(form.HasWorker());

    // Once saved, a start asks no more.
    form.btnAction->click();
    // The stored SiteRoot is used from now on: no new input dialog, just a second save dialog.
    EXPECT_EQ(harness.dialogs->inputs.size(), 3u);
    EXPECT_EQ(harness.dialogs->saveDefaults.size(), 2u);
}

// An empty SiteRoot is asked for like a missing one. With no input answers queued, the single
// question is cancelled, and the file stays byte for byte as written.
TEST(FirstRun, CancelLeavesTheWindowIdleAndTheSettingsAsTheyWere) {
    WindowHarness harness(std::nullopt);
    WriteBytes(harness.SettingsPath(), "[Config]\r\nSiteRoot=\r\n");
    TFrmMain& form = *harness.form;
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
    form.btnAction->click();
    EXPECT_EQ(harness.dialogs->inputs.size(), 1u);
    EXPECT_TRUE(harness.dialogs->messages.empty());
    EXPECT_TRUE(harness.dialogs->saveDefaults.empty());
    EXPECT_EQ(ReadBytes(harness.SettingsPath()), "[Config]\r\nSiteRoot=\r\n");
    EXPECT_FALSE(form.btnCancel->isEnabled());
    EXPECT_TRUE(form.btnAction->isEnabled());
}

// With no prefecture ticked, the only message is the Error refusal, and the site question never
// appears.
TEST(FirstRun, TheSelectionIsCheckedBeforeTheQuestion) {
    WindowHarness harness(std::nullopt);
    harness.form->lstCtgr->SetChecked(0, true);
    harness.form->btnAction->click();
    EXPECT_EQ(harness.dialogs->Captions(), std::vector<QString>{"Error"});  // M1
    EXPECT_TRUE(harness.dialogs->inputs.empty());
}

// A Retries value that is not a number is refused with the value quoted and the settings path
// named, before the save dialog opens.
TEST(StartRefused, BadRetriesAreNamedWithTheSettingsFile) {
    WindowHarness harness;
    WriteBytes(harness.SettingsPath(), "[Config]\r\nRetries=many\r\n");
    harness.form->lstArea->SetChecked(12, true);
    harness.form->lstCtgr->SetChecked(0, true);
    harness.form->btnAction->click();
    ASSERT_EQ(harness.dialogs->messages.size(), 1u);
    const QString text = harness.dialogs->messages[0].text;
    EXPECT_TRUE(text.contains("\"many\"")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(harness.SettingsPath().string())));
    EXPECT_TRUE(harness.dialogs->saveDefaults.empty());
    EXPECT_FALSE(harness.form->HasWorker());
}

// Each click opens the save dialog with the fixed file name after a folder; the empty answer
// cancels it, and nothing else happens.
TEST(StartRefused, CancelledSaveDialogChangesNothing) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
    form.btnAction->click();
    form.btnAction->click();
    ASSERT_EQ(harness.dialogs->saveDefaults.size(), 2u);
    for (const QString& defaultName : harness.dialogs->saveDefaults) {
        EXPECT_TRUE(defaultName.endsWith(QString::fromUtf8("/カヴリン結婚式場一覧.csv")));
    }
    EXPECT_EQ(harness.dialogs->saveTitle, QString::fromUtf8("取得情報の保存先を指定してください"));
    EXPECT_EQ(harness.dialogs->saveFilter, QString::fromUtf8("CSVファイル (*.csv)"));
    EXPECT_TRUE(harness.dialogs->messages.empty());
    EXPECT_FALSE(form.HasWorker());
    EXPECT_TRUE(form.btnAction->isEnabled());
}

// ---- Where the save dialog opens ----

TEST(SaveDialogFolder, LastFolderElseDocumentsElseHomeNeverTheWorkingDirectory) {
    const TempFolder place;
    const auto home = place / "home";
    std::filesystem::create_directories(home / "Documents");
    std::filesystem::create_directories(place / "saved here");
    const ScopedEnvironment homeVariable("HOME", home.c_str());
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", nullptr);
    const QString name = QString::fromUtf8("/カヴリン結婚式場一覧.csv");
    const struct {
        std::optional<std::filesystem::path> lastFolder;
        bool documentsExist;
        std::filesystem::path opensIn;
    } cases[] = {
        {place / "saved here", true, place / "saved here"},
        {place / "saved here", false, place / "saved here"},
        {place / "removed since", true, home / "Documents"},
        {std::nullopt, true, home / "Documents"},
        {std::nullopt, false, home},
    };
    for (const auto& c : cases) {
        WindowHarness harness;
        if (c.lastFolder) {
            IniFile settings(harness.SettingsPath());
            ASSERT_TRUE(WriteLastFolder(settings, c.lastFolder->string()));
        }
        // Documents is moved aside only for the click and restored right after it, so the next
        // case finds it again.
        if (!c.documentsExist) std::filesystem::rename(home / "Documents", place / "away");
        harness.form->lstArea->SetChecked(12, true);
        harness.form->lstCtgr->SetChecked(0, true);
        harness.form->btnAction->click();
        if (!c.documentsExist) std::filesystem::rename(place / "away", home / "Documents");

        ASSERT_EQ(harness.dialogs->saveDefaults.size(), 1u);
        EXPECT_EQ(harness.dialogs->saveDefaults[0],
                  QString::fromStdString(c.opensIn.string()) + name)
            << c.opensIn;
    }
}

// A cancelled dialog stores no folder. A chosen file starts a worker and stores its parent folder,
// here one with a non-ASCII name.
TEST(SaveDialogFolder, ChosenFileRemembersItsFolderAndACancelRemembersNothing) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
    form.btnAction->click();  // cancelled
    EXPECT_EQ(ReadLastFolder(IniFile(harness.SettingsPath())), "");

    std::filesystem::create_directory(harness.folder / "出力");
    harness.dialogs->saveAnswer =
        QString::fromStdString((harness.folder / "出力" / "list").string());
    form.btnAction->click();
    EXPECT_TRUE(form.HasWorker());
    EXPECT_EQ(ReadLastFolder(IniFile(harness.SettingsPath())), (harness.folder / "出力").string())
        << ReadBytes(harness.SettingsPath());
}

// The chosen file is never removed before a run: the run writes beside it, and a part file
// that another run holds (kavrin-crawl, or a run of this window still stopping) is M3.
TEST(StartRefused, APartFileAnotherRunHoldsShowsM3AndTheFileStays) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    const auto output = harness.folder / "busy.csv";
    WriteBytes(output, "earlier");
    PartFileFailure failure;
    const auto otherRun = PartFile::Create(output, failure);
    ASSERT_TRUE(otherRun);
    harness.dialogs->saveAnswer = QString::fromStdString(output.string());
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
    form.btnAction->click();
    ASSERT_EQ(harness.dialogs->messages.size(), 1u);
    EXPECT_EQ(harness.dialogs->messages[0].text,
              QString::fromUtf8("選択されたファイルが他のアプリケーションで使用中の為\n"
                                "開くことができませんでした。"));
    EXPECT_EQ(harness.dialogs->messages[0].caption, "Error");
    EXPECT_FALSE(form.HasWorker());
    EXPECT_TRUE(form.btnAction->isEnabled());
    EXPECT_EQ(ReadBytes(output), "earlier");
}

// Three refusals: the chosen name is a folder; the part file beside it is a folder; the parent
// folder is missing. The texts are compared by prefix only, because the last one ends with the
// system's reason.
TEST(StartRefused, AFileThatCannotBeWrittenSaysWhyAndStartsNothing) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    std::filesystem::create_directory(harness.folder / "folder.csv");
    std::filesystem::create_directory(harness.folder / "taken.csv.part");
    const struct {
        const char* chosen;
        const char* text;  // %1 the folder of the test
    } cases[] = {
        {"folder.csv",
         "%1/folder.csv はフォルダーで、通常のファイルではないため保存先にできません。"},
        {"taken.csv",
         "%1/taken.csv.part はフォルダーで、以前の取得が残した一時ファイルではありません。\n"
         "削除するか、別のファイル名を選んでください。"},
        {"missing/out.csv", "出力ファイルを作成できませんでした。\n%1/missing/out.csv.part\n"},
    };
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
    const QString folder = QString::fromStdString(harness.folder.Path().string());
    for (const auto& c : cases) {
        harness.dialogs->messages.clear();
        harness.dialogs->saveAnswer = folder + "/" + c.chosen;
        form.btnAction->click();
        ASSERT_EQ(harness.dialogs->messages.size(), 1u) << c.chosen;
        // The system's reason closes the last case; its wording follows the locale.
        EXPECT_TRUE(
            harness.dialogs->messages[0].text.startsWith(QString::fromUtf8(c.text).arg(folder)))
            << harness.dialogs->messages[0].text.toStdString();
        EXPECT_EQ(harness.dialogs->messages[0].caption, "Error");
        EXPECT_FALSE(form.HasWorker()) << c.chosen;
    }
    // The refusal leaves the folder in the part file's place as it was.
    EXPECT_TRUE(std::filesystem::is_directory(harness.folder / "taken.csv.part"));
}

// The typed name gets .csv appended, and that file exists, so the user is asked before replacing
// it. The question defaults to No, FakeDialogs answers No, and the file is kept with no run
// started.
TEST(StartRefused, AppendedExtensionAsksBeforeReplacingAndNoKeepsTheFile) {
    WindowHarness harness;
    TFrmMain& form = *harness.form;
    WriteBytes(harness.folder / "list.csv", "precious");
    const QString typed = QString::fromStdString((harness.folder / "list").string());
    harness.dialogs->saveAnswer = typed;
    form.lstArea->SetChecked(12, true);
    form.lstCtgr->SetChecked(0, true);
    form.btnAction->click();

    ASSERT_EQ(harness.dialogs->messages.size(), 1u);
    EXPECT_EQ(harness.dialogs->messages[0].text,
              typed + QString::fromUtf8(".csv は既に存在します。\n上書きしますか？"));
    EXPECT_EQ(harness.dialogs->messages[0].caption, QString::fromUtf8("上書き確認"));
    EXPECT_EQ(harness.dialogs->messages[0].style, MessageStyle::QuestionDefaultNo);
    EXPECT_EQ(ReadBytes(harness.folder / "list.csv"), "precious");
    EXPECT_FALSE(form.HasWorker());
    EXPECT_TRUE(form.btnAction->isEnabled());
    EXPECT_FALSE(form.btnCancel->isEnabled());
}

// ---- End-of-run failures reported before the result ----

// Built by a call, not aggregate-initialised in the table: GCC 12 at -O3 reports the table's
// strings as maybe uninitialised otherwise.
RunOutcome Outcome(bool csvCreated, bool csvWriteFailed, int failedPages,
                   std::string unexpectedError, std::vector<IncompleteArea> incompleteAreas = {},
                   std::vector<PageFailureCount> pageFailures = {}) {
    // Fills each field by assignment inside a function rather than by aggregate initialisation
    // inside the table.
    RunOutcome outcome;
    outcome.pageFailures = std::move(pageFailures);
    outcome.csvCreated = csvCreated;
    outcome.csvWriteFailed = csvWriteFailed;
    outcome.failedPages = failedPages;
    outcome.unexpectedError = std::move(unexpectedError);
    outcome.incompleteAreas = std::move(incompleteAreas);
    return outcome;
}

// Builds one entry of the per-kind failure tally; httpStatus matters only for the HttpStatus kind.
PageFailureCount Failures(FetchFailure::Kind kind, int pages, long httpStatus = 0) {
    PageFailureCount count;
    count.failure.kind = kind;
    count.failure.httpStatus = httpStatus;
    count.pages = pages;
    return count;
}

// Unexpected errors, an uncreated file and a failed write each show one message that takes the
// place of the result. Page failures name the kind with the most pages as the main cause:
// Connection with 2 over the one 503. An area whose list was never fetched is left out of the
// unread list, as the page-failure message covers it. Unread areas come before shortfalls, which
// show the site's count and the count fetched. Only the complete run gives the nothing-found text.
TEST(EndOfRunFailures, EachFailureHasItsMessageAndTheFatalOnesReplaceTheResult) {
    const QString nothing = QString::fromUtf8("検索終了");
    // A run that did not get everything never says "nothing found".
    const QString nothingFetched = QString::fromUtf8("結婚式場情報を1件も取得できませんでした。");
    const struct {
        const char* name;
        RunOutcome outcome;
        std::vector<QString> texts;
    } cases[] = {
        {"unexpected",
         Outcome(true, false, 0, "boom"),
         {QString::fromUtf8("取得処理中にエラーが発生しました。\nboom")}},
        {"notCreated",
         Outcome(false, false, 0, ""),
         {QString::fromUtf8("出力ファイルを作成できませんでした。\n")}},
        {"writeFailed",
         Outcome(true, true, 0, ""),
         {QString::fromUtf8("出力ファイルへの書き込みに失敗しました。\n")}},
        {"pagesFailed",
         Outcome(true, false, 3, "", {},
                 {Failures(FetchFailure::Kind::Connection, 2),
                  Failures(FetchFailure::Kind::HttpStatus, 1, 503)}),
         {QString::fromUtf8(
              "3 件のページを取得できませんでした。\n主な原因: 接続できませんでした（2 件）\n"
              "ネットワーク接続と接続先（SiteRoot: ）を確認してください。"),
          nothingFetched}},
        {"scratchDiskFull",
         Outcome(true, false, 4, "", {}, {Failures(FetchFailure::Kind::ScratchDiskFull, 4)}),
         {QString::fromUtf8("4 件のページを取得できませんでした。\n"
                            "主な原因: 一時フォルダーのディスクがいっぱいです（4 件）\n"
                            "一時フォルダーのディスクの空きを確認してください。"),
          nothingFetched}},
        {"listsUnread",
         // Tokyo's list was not fetched: the fetch-failure message tells of it.
         Outcome(true, false, 1, "",
                 {{12, IncompleteArea::Reason::ListNotFetched, 0, 0},
                  {26, IncompleteArea::Reason::CountUnreadable, -1, 0}}),
         {QString::fromUtf8("1 件のページを取得できませんでした。\nネットワーク接続と接続先"
                            "（SiteRoot: ）を確認してください。"),
          QString::fromUtf8("次の都道府県の検索結果を読み取れませんでした：\n大阪府\n"
                            "サイトの構成が変わった可能性があります。"),
          nothingFetched}},
        {"shortfallAndUnread",
         Outcome(true, false, 0, "",
                 {{0, IncompleteArea::Reason::Shortfall, 100, 30},
                  {12, IncompleteArea::Reason::CountUnreadable, 0, 0},
                  {46, IncompleteArea::Reason::Shortfall, 5, 0}}),
         {QString::fromUtf8("次の都道府県の検索結果を読み取れませんでした：\n東京都\n"
                            "サイトの構成が変わった可能性があります。\n\n"
                            "次の都道府県では、表示された件数の一部しか取得できませんでした：\n"
                            "北海道（100件中30件）\n沖縄県（5件中0件）"),
          nothingFetched}},
        {"complete",
         Outcome(true, false, 0, ""),
         {QString::fromUtf8("該当する結婚式場情報は見つかりませんでした。")}},
    };
    for (const auto& c : cases) {
        WindowHarness harness;
        // No worker: the end-of-run call alone, as a run that wrote no row would make it
        // (without a run, the output path and the site are empty).
        harness.form->ReportEndOfRun(c.outcome);
        std::vector<QString> texts;
        for (const auto& m : harness.dialogs->messages)
            texts.push_back(m.text);
        EXPECT_EQ(texts, c.texts) << c.name;
        for (const auto& m : harness.dialogs->messages) {
            EXPECT_EQ(m.style, MessageStyle::Notice);
            // Only the nothing-found result has its own caption; every other message must be
            // captioned Error.
            if (m.caption != nothing) {
                EXPECT_EQ(m.caption, "Error") << c.name;
            }
        }
    }
}

// ---- The real message boxes ----

TEST(QtMessageBoxes, IconButtonsDefaultAndStayOnTopFollowTheStyle) {
    const struct {
        MessageStyle style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    } cases[] = {
        {MessageStyle::Notice, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
        {MessageStyle::Question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes},
        {MessageStyle::QuestionDefaultNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::No},
    };
    QWidget parent;
    QtDialogs dialogs(&parent);
    for (const auto& c : cases) {
        bool inspected = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QString::fromUtf8("一行目\n二行目"));
            EXPECT_EQ(box->windowTitle(), "Caption");
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
            EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
            inspected = true;
            // Enter takes the default button.
            QTest::keyClick(box, Qt::Key_Return);
        });
        const bool yes =
            dialogs.MessageBox(QString::fromUtf8("一行目\n二行目"), "Caption", c.style);
        EXPECT_TRUE(inspected);
        EXPECT_EQ(yes, c.defaultButton == QMessageBox::Yes);
    }
}

// Qt's own texts, as the program installs them: Japanese whatever the locale.
QString WithoutMnemonic(QString text) {
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    return text.remove(mnemonic);
}

// InstallQtTranslations gives null when Qt's Japanese catalog is absent. The returned object is
// kept for the whole test so the Japanese texts stay installed while the box is shown.
TEST(QtTexts, CompletionQuestionAnswersInJapanese) {
    const auto qtTexts = InstallQtTranslations();
    ASSERT_NE(qtTexts, nullptr) << "Qt's Japanese catalog (qt6-translations-l10n) is missing";
    QWidget parent;
    QtDialogs dialogs(&parent);
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(WithoutMnemonic(box->button(QMessageBox::Yes)->text()),
                  QString::fromUtf8("はい"));
        EXPECT_EQ(WithoutMnemonic(box->button(QMessageBox::No)->text()),
                  QString::fromUtf8("いいえ"));
        inspected = true;
        box->reject();
    });
    dialogs.MessageBox(
        QString::fromUtf8("結婚式場情報の取得が完了しました。\n保存したファイルを開きますか？"),
        QString::fromUtf8("処理確認"), MessageStyle::Question);
    EXPECT_TRUE(inspected);
}

// The dialog must open in the folder of the default name it was given. Its accept button may carry
// the Save or the Open role, so both are tried; rejecting the dialog makes SaveFileName return an
// empty string.
TEST(QtTexts, SaveDialogIsJapaneseAndOpensWhereItIsTold) {
    const auto qtTexts = InstallQtTranslations();
    ASSERT_NE(qtTexts, nullptr);
    const TempFolder folder;
    QWidget parent;
    QtDialogs dialogs(&parent);
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(),
                  QString::fromStdString(folder.Path().string()));
        const auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        const auto* accept = buttons->button(QDialogButtonBox::Save)
                                 ? buttons->button(QDialogButtonBox::Save)
                                 : buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(accept, nullptr);
        EXPECT_EQ(WithoutMnemonic(accept->text()), QString::fromUtf8("保存"));
        EXPECT_EQ(WithoutMnemonic(buttons->button(QDialogButtonBox::Cancel)->text()),
                  QString::fromUtf8("キャンセル"));
        inspected = true;
        dialog->reject();
    });
    const QString chosen =
        dialogs.SaveFileName(QString::fromUtf8("取得情報の保存先を指定してください"),
                             QString::fromUtf8("CSVファイル (*.csv)"),
                             QString::fromStdString((folder / "venues.csv").string()));
    EXPECT_TRUE(inspected);
    EXPECT_TRUE(chosen.isEmpty());
}

}  // namespace
}  // namespace kavrin::test

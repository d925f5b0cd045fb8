/*
 * Checks the small windows around the main program and the helpers behind them: splash, notice,
 * status, database errors, help, message boxes and saved window placement. The tests build each
 * window directly and look up its child widgets by object name, so renaming a widget breaks them.
 * Files are written to temporary folders that vanish with the test. Where a call blocks in a modal
 * box, the answer is queued on a timer beforehand.
 */
#include "support/FakePrompter.h"

#include "app/AppExceptionHandler.h"
#include "app/DbErrorBrowserForm.h"
#include "app/HelpViewer.h"
#include "app/ReadMeForm.h"
#include "app/RtfReader.h"
#include "app/SplashForm.h"
#include "app/StatusForm.h"
#include "app/WidgetPlacement.h"
#include "datastore/Helpers.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"
#include "widgets/GuiPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(SplashForm, BuiltInPictureUnlessOneLiesBesideTheProgram) {
    QTemporaryDir folder;
    {
        // The folder is still empty, so there is no picture to find and the built-in one must be
        // used.
        SplashForm splash(SplashForm::Mode::Startup, folder.path(), false);
        EXPECT_TRUE(splash.UsesBuiltInPicture());
        EXPECT_FALSE(splash.findChild<QLabel*>("Picture")->pixmap().isNull());
    }
    // The size of 120 by 80 serves as a mark: finding it in the label shows that this file was
    // loaded and not scaled.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // The name comes from the form itself, so the test does not depend on what the file is called.
    ASSERT_TRUE(picture.save(SplashForm::PictureFileName(folder.path()), "BMP"));
    SplashForm splash(SplashForm::Mode::Startup, folder.path(), false);
    EXPECT_FALSE(splash.UsesBuiltInPicture());
    EXPECT_EQ(splash.findChild<QLabel*>("Picture")->pixmap().size(), QSize(120, 80));
}

TEST(SplashForm, LayoutOfStartupAndAboutBox) {
    QTemporaryDir folder;
    SplashForm startup(SplashForm::Mode::Startup, folder.path(), false);
    EXPECT_EQ(startup.size(), QSize(400, 266));
    EXPECT_EQ(startup.palette().color(QPalette::Window), QColor(224, 204, 158));
    EXPECT_EQ(startup.findChild<QLabel*>("VersionLabel")->text(),
              "Version " + ProgramVersionText());
    EXPECT_EQ(startup.findChild<QLabel*>("LoadingLabel")->text(), "Loading ... Please Wait");
    // The splash is not shown in this test, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the label would appear if its window did.
    EXPECT_TRUE(startup.findChild<QLabel*>("LoadingLabel")->isVisibleTo(&startup));
    EXPECT_FALSE(startup.findChild<QPushButton*>("OkButton")->isVisibleTo(&startup));

    SplashForm about(SplashForm::Mode::About, folder.path(), false);
    EXPECT_FALSE(about.findChild<QLabel*>("LoadingLabel")->isVisibleTo(&about));
    EXPECT_TRUE(about.findChild<QPushButton*>("OkButton")->isVisibleTo(&about));
}

TEST(SplashForm, AltPRevealsTheProxyLine) {
    QTemporaryDir folder;
    for (bool useProxy : {false, true}) {
        SplashForm splash(SplashForm::Mode::About, folder.path(), useProxy);
        QLabel* proxy = splash.findChild<QLabel*>("ProxyLabel");
        EXPECT_FALSE(proxy->isVisibleTo(&splash));
        // P without Alt comes first and must change nothing, which proves that the modifier makes
        // the difference. The wording is then checked for both values of the proxy flag.
        QTest::keyClick(&splash, Qt::Key_P);
        EXPECT_FALSE(proxy->isVisibleTo(&splash));
        QTest::keyClick(&splash, Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(proxy->isVisibleTo(&splash));
        EXPECT_EQ(proxy->text(), useProxy ? "Using proxy" : "Not using Proxy");
    }
}

TEST(SplashForm, ClickHidesIt) {
    QTemporaryDir folder;
    SplashForm splash(SplashForm::Mode::Startup, folder.path(), false);
    splash.show();
    // The point lies inside the start-up window, which is 400 by 266.
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_FALSE(splash.isVisible());
}

// Gives each test its own folder with a small notice file and an OptData over an ini file that
// does not exist yet, so the options start from their defaults.
class ReadMeFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile f(dir.filePath("Notice.rtf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Please read.\\par}");
    }
    // Reads through a new IniFile, apart from what opt holds in memory. A missing key also reads
    // as true, so false proves that something was written, while true alone does not.
    bool StoredShowNotice() { return IniFile(ini).ReadBool("General", "ShowNotice", true); }
    QTemporaryDir dir;
    // The order of these members matters, since they are initialised as declared: the path needs
    // the folder, and opt needs the path.
    QString ini = dir.filePath("civdesk.ini");
    OptData opt{ini, {}};
};

TEST_F(ReadMeFormTest, DontShowAgainAndCloseIsStoredAtOnce) {
    // The form deletes itself after closing, so it is made on the heap and watched through a
    // QPointer that turns null when it goes.
    QPointer<ReadMeForm> form = new ReadMeForm(opt, dir.filePath("Notice.rtf"));
    EXPECT_EQ(form->windowTitle(), "ReadMeForm");
    EXPECT_EQ(form->size(), QSize(766, 404));
    EXPECT_TRUE(form->Html().contains("Please read."));
    form->show();
    form->findChild<QCheckBox*>("DontShowAgain")->setChecked(true);
    form->findChild<QPushButton*>("CloseButton")->click();
    EXPECT_FALSE(opt.ShowNotice());
    EXPECT_FALSE(StoredShowNotice());
    QTest::qWait(0);
    // Plain event processing outside a running event loop may leave a deferred delete waiting, so
    // it is carried out by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()); // it releases itself
}

TEST_F(ReadMeFormTest, ClosingWithTheFrameStoresNothing) {
    auto* form = new ReadMeForm(opt, dir.filePath("Notice.rtf"));
    form->show();
    // The box is ticked although nothing may be stored: the tick takes effect through the Close
    // button and not through the window frame.
    form->findChild<QCheckBox*>("DontShowAgain")->setChecked(true);
    form->close();
    EXPECT_TRUE(opt.ShowNotice());
    // Asks for the key itself, because StoredShowNotice would return true both for a stored true
    // and for no key at all.
    EXPECT_FALSE(IniFile(ini).ValueExists("General", "ShowNotice"));
}

TEST_F(ReadMeFormTest, CloseWithoutTheTickKeepsShowingIt) {
    // Starts from false, so the true found afterwards must come from the button storing the empty
    // tick box.
    opt.SetShowNotice(false);
    auto* form = new ReadMeForm(opt, dir.filePath("Notice.rtf"));
    form->findChild<QPushButton*>("CloseButton")->click();
    EXPECT_TRUE(opt.ShowNotice());
    EXPECT_TRUE(StoredShowNotice());
}

TEST(RtfReader, ParagraphsFormattingAndEscapes) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Writer;}\\viewkind4\\pard\\f0\\fs20 "
        "Dear \\b treasurer\\b0 ,\\par\n"
        "Read {\\i this} \\'93carefully\\'94: 5 < 6 & \\{x\\} \\\\ caf\\'e9 \\u8364?10\\line "
        "next\\par\n"
        "\\par\n"
        "\\plain\\ul Done\\ulnone\\tab end}";
    // Characters special to HTML come out escaped, an empty paragraph holds a non-breaking space
    // so that it keeps its height, and a tab becomes four such spaces. The last paragraph is
    // closed although the text ends without \par.
    EXPECT_EQ(RtfReader::ToHtml(rtf),
              "<html><body>"
              "<p>Dear <b>treasurer</b>,</p>"
              "<p>Read <i>this</i> \u201Ccarefully\u201D: 5 &lt; 6 &amp; {x} \\ caf\u00E9 "
              "\u20AC10<br>next</p>"
              "<p>&nbsp;</p>"
              "<p><u>Done</u>&nbsp;&nbsp;&nbsp;&nbsp;end</p>"
              "</body></html>");
}

TEST(RtfReader, PlainTextFileIsShownAsText) {
    QTemporaryDir dir;
    QFile f(dir.filePath("Notice.rtf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Not <rich> text");
    // Closing writes out the buffered bytes; otherwise the reader could find an empty file.
    f.close();
    EXPECT_TRUE(RtfReader::FileToHtml(f.fileName()).contains("Not &lt;rich&gt; text"));
    // A missing file gives an empty string, not an exception.
    EXPECT_TRUE(RtfReader::FileToHtml(dir.filePath("missing.rtf")).isEmpty());
}

TEST(StatusForm, StartsAtZeroAndFollowsProgress) {
    StatusForm form;
    EXPECT_EQ(form.windowTitle(), "Status");
    EXPECT_EQ(form.MessageText(), "");
    EXPECT_EQ(form.PercentText(), "0%");
    EXPECT_EQ(form.BarValue(), 0);
    // The form is driven through its Progress base, the way work that knows nothing of windows
    // reports to it.
    Progress& progress = form;
    progress.SetMessage("Writing Names Data");
    progress.SetProgress(42);
    EXPECT_EQ(form.MessageText(), "Writing Names Data");
    EXPECT_EQ(form.PercentText(), "42%");
    EXPECT_EQ(form.BarValue(), 42);
}

// Makes an error whose native code agrees with its parts, the way SQLite packs them: the main code
// in the low byte, the sub-code above it. Entry(8) gives 19 + 256 * 8 = 2067, with the message
// "constraint failed 8".
DbErrorEntry Entry(int n) {
    return {2, 19, n, QString::number(19 + 256 * n), "constraint failed " + QString::number(n)};
}

TEST(DbErrorBrowserForm, OneEntryAndButtonsThatDoNothing) {
    DbErrorBrowserForm form({{Entry(8)}});
    EXPECT_EQ(form.windowTitle(), "Database Error Browser");
    auto text = [&](const char* name) { return form.findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(text("Heading"), "Database Manager error(s) have occurred");
    EXPECT_EQ(text("ErrorNumber"), "Error 1 of 1");
    EXPECT_EQ(text("ErrorCode"), "Code( 2; 19; 8; 2067)");
    EXPECT_EQ(text("ErrorMessage"), "constraint failed 8");
    // With a single entry both buttons stay clickable but must leave the index at 0.
    form.findChild<QPushButton*>("NextButton")->click();
    form.findChild<QPushButton*>("PrevButton")->click();
    EXPECT_EQ(text("ErrorNumber"), "Error 1 of 1");
    EXPECT_EQ(form.Browser().Index(), 0);
    EXPECT_TRUE(form.findChild<QPushButton*>("NextButton")->isDefault());
}

TEST(DbErrorBrowserForm, NavigatesWithinTheList) {
    DbErrorBrowserForm form({{Entry(1), Entry(2), Entry(3)}});
    auto* next = form.findChild<QPushButton*>("NextButton");
    auto* prev = form.findChild<QPushButton*>("PrevButton");
    auto number = [&] { return form.findChild<QLabel*>("ErrorNumber")->text(); };
    // Prev on the first entry stays there. Further down, three clicks on Next in all go from 1 to
    // 2 to 3 and stop, so the list does not wrap round.
    prev->click();
    EXPECT_EQ(number(), "Error 1 of 3");
    next->click();
    EXPECT_EQ(number(), "Error 2 of 3");
    EXPECT_EQ(form.findChild<QLabel*>("ErrorMessage")->text(), "constraint failed 2");
    next->click();
    next->click();
    EXPECT_EQ(number(), "Error 3 of 3");
    prev->click();
    EXPECT_EQ(number(), "Error 2 of 3");
}

TEST(DbEngineError, SqliteExtendedCodeSplitsIntoCodeAndSubCode) {
    const DbEngineError e = DbEngineError::FromSqlError(
        QSqlError("driver", "UNIQUE constraint failed", QSqlError::StatementError, "2067"));
    ASSERT_EQ(e.entries.size(), 1u);
    EXPECT_EQ(e.entries[0].category, int(QSqlError::StatementError));
    // 2067 is 8 * 256 + 19, so the low byte gives 19 and the rest gives 8. The native code keeps
    // the undivided text.
    EXPECT_EQ(e.entries[0].errorCode, 19);
    EXPECT_EQ(e.entries[0].subCode, 8);
    EXPECT_EQ(e.entries[0].nativeCode, "2067");
}

TEST(HelpViewer, TopicOfTheNumberElseTheContents) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("help"));
    QFile page(dir.filePath("help/3042.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<h1>Pay Bill</h1>");
    page.close();
    EXPECT_EQ(HelpViewer::TopicFile(dir.path(), 3042), dir.filePath("help/3042.html"));
    // No index.html is made in this folder, so the contents page is named without regard to
    // whether it exists. Number 0 leads there too.
    EXPECT_EQ(HelpViewer::TopicFile(dir.path(), 3043), dir.filePath("help/index.html"));
    EXPECT_EQ(HelpViewer::TopicFile(dir.path(), 0), dir.filePath("help/index.html"));

    HelpViewer viewer(dir.path());
    viewer.ShowTopic(3042);
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains("Pay Bill"));
}

TEST(AppExceptionHandler, LogsAndShowsWhatNobodyHandled) {
    FakePrompter prompter;
    QStringList log;
    AppExceptionHandler handler;
    handler.SetLog([&](const QString& line) { log << line; });
    handler.SetPrompter(&prompter);
    // The return type is spelled out because a lambda that just throws would otherwise return
    // void. Guard swallows the exception and answers false.
    EXPECT_FALSE(handler.Guard([]() -> bool { throw DatabaseError("disk I/O error"); }));
    EXPECT_FALSE(handler.Guard([]() -> bool { throw std::runtime_error("bad alloc"); }));
    // Without an exception the result of the function passes through, and neither the log nor the
    // prompter gains a line, as the two-entry list below confirms.
    EXPECT_TRUE(handler.Guard([] { return true; }));
    EXPECT_EQ(log, (QStringList{"App Exception: disk I/O error", "App Exception: bad alloc"}));
    EXPECT_EQ(prompter.Texts(), log);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
}

TEST(GuiPrompter, AnswersWithTheButtonPressed) {
    GuiPrompter prompter;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Ask blocks until the box is answered, so the click is queued first and runs inside the box's
    // own event loop. Caption, text and icon are copied out there because Ask deletes the box
    // before it returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(prompter.Ask(Prompter::Kind::Confirmation, QString(), "Line one\rline two",
                           Prompter::Buttons::YesNo),
              Prompter::Answer::Yes);
    // The empty caption falls back to the one for a confirmation, and the lone carriage return has
    // become a line feed.
    EXPECT_EQ(caption, "Confirm");
    EXPECT_EQ(text, "Line one\nline two");
    EXPECT_EQ(icon, QMessageBox::Question);

    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Escape); // Esc on a Yes/No box means No
    });
    EXPECT_EQ(prompter.Ask(Prompter::Kind::Information, "Backup", "Now?", Prompter::Buttons::YesNo),
              Prompter::Answer::No);
}

} // namespace

namespace {

TEST(WidgetPlacement, TopLevelAndMdiChildRoundTrip) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("civdesk.ini"));

    QWidget names;
    names.setProperty("formClassName", "TNamesListForm");
    names.move(30, 40);
    names.resize(500, 300);
    // The section is "Window_" and the form class name; a number passed as third argument is added
    // after an underscore, so windows of one class can keep separate places.
    SaveFormPlacement(ini, &names);
    EXPECT_EQ(ini.ReadInteger("Window_TNamesListForm", "Left", 0), 30);
    EXPECT_EQ(ini.ReadInteger("Window_TNamesListForm", "Height", 0), 300);

    // A second window with the same class name picks up the place saved by the first.
    QWidget other;
    other.setProperty("formClassName", "TNamesListForm");
    EXPECT_TRUE(RestoreFormPlacement(ini, &other));
    EXPECT_EQ(QRect(other.pos(), other.size()), QRect(30, 40, 500, 300));

    QMdiArea area;
    area.resize(900, 700);
    auto* inner = new QWidget;
    inner->setProperty("formClassName", "TRegisterForm");
    // In an MDI area it is the surrounding sub window that has a place and size, so its geometry
    // is set and checked while the inner widget is what the two functions receive.
    QMdiSubWindow* sub = area.addSubWindow(inner);
    sub->setGeometry(15, 25, 400, 250);
    SaveFormPlacement(ini, inner, 100);
    EXPECT_EQ(ini.ReadInteger("Window_TRegisterForm_100", "Top", 0), 25);
    EXPECT_EQ(ini.ReadInteger("Window_TRegisterForm_100", "Width", 0), 400);

    // With Width gone, the 333 set on the next line survives, while left 15, top 25 and height 250
    // come back from the file.
    ini.DeleteKey("Window_TRegisterForm_100", "Width");
    sub->setGeometry(0, 0, 333, 222);
    RestoreFormPlacement(ini, inner, 100);
    EXPECT_EQ(sub->geometry(), QRect(15, 25, 333, 250)); // a missing key keeps its value
}

TEST(WidgetPlacement, ClassNameDefaultsToTheWindowClass) {
    StatusForm form;
    // With no formClassName property set, the name is the class name with a T in front.
    EXPECT_EQ(FormClassName(&form), "TStatusForm");
}

} // namespace

// The identifier wizard and the input query offscreen.
#include "editors/source/qt/kosrcwizarddialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "components/qt/koqtstring.h"
#include "editors/source/model/kosrcwizard.h"
#include "editors/source/qt/kosrcqueryinput.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/source/qt/srcqttest.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;
using Names = std::vector<std::string>;

// An editor as the insert port sees it: the text replaces the selection and
// stays selected.
class FakeEditor : public KoSrcInsertPort {
public:
    // Refuses empty text without touching the buffer; otherwise it replaces the selected range and
    // makes the selection cover exactly the inserted text, keeping its start. From "x = pal;" with
    // start 4 and length 3, inserting "Cold" gives "x = Cold;" with "Cold" selected.
    bool InsertText(const std::string& inserted) override {
        if (inserted.empty()) return false;
        text.replace(selStart, selLength, inserted);
        selLength = inserted.size();
        return true;
    }
    std::string Selected() const { return text.substr(selStart, selLength); }
    // The starting selection, 4 for 3, covers "pal".
    std::string text = "x = pal;";
    size_t selStart = 4;
    size_t selLength = 3;
};

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        srcqttest::PrepareApplication();
        // Two sections with two identifiers each; the other four types the wizard lists have no
        // section here.
        dir.Write("demo.def", "[Screen]\nMain=1\nAlarm=2\n\n[Palette]\nWarm=1\nCold=2\n");
    }
    // The returned function reads `def` when it is called, not when it is made, so a test can
    // point the wizard at another file by assigning `def` later.
    std::function<std::string()> DefFile() {
        return [this] { return def; };
    }
    KoTempDir dir;
    // Declared after `dir`, so `dir` already exists when this initializer runs.
    std::string def = dir / "demo.def";
};

Names Items(QComboBox* box) {
    Names names;
    for (int i = 0; i < box->count(); ++i)
        names.push_back(KoFromQString(box->itemText(i)));
    return names;
}

TEST_F(WizardTest, TypesListTheirIdentifiersAndPasteReplacesTheSelection) {
    FakeEditor editor;
    QPointer<TIdentifierWizardDialog> wizard;
    ASSERT_TRUE(ShowIdentifierWizard(wizard, DefFile(), &editor));
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Items(wizard->Type()), (Names{"Screen", "Variable", "Message", "Font", "Bitmap", "Palette"}));
    EXPECT_EQ(Items(wizard->Identifier()), (Names{"Main", "Alarm"}));
    EXPECT_EQ(wizard->Identifier()->currentIndex(), 0);

    // Picking a type refills the identifier list from that type's section.
    wizard->Type()->setCurrentIndex(5);  // Palette
    EXPECT_EQ(Items(wizard->Identifier()), (Names{"Warm", "Cold"}));
    wizard->Identifier()->setCurrentIndex(1);
    QTest::mouseClick(wizard->BtnPaste(), Qt::LeftButton);
    EXPECT_EQ(editor.text, "x = Cold;");
    EXPECT_EQ(editor.Selected(), "Cold");

    wizard->Type()->setCurrentIndex(3);  // Font: none
    EXPECT_EQ(Items(wizard->Identifier()), Names{});
    QTest::mouseClick(wizard->BtnPaste(), Qt::LeftButton);  // nothing chosen: nothing pasted
    EXPECT_EQ(editor.text, "x = Cold;");

    // Without the definition file the list stays as it was.
    wizard->Type()->setCurrentIndex(0);
    // Screen was chosen while the file existed, so the list holds Main and Alarm; choosing Palette
    // with the file missing then leaves them in place.
    def = dir / "gone.def";
    wizard->Type()->setCurrentIndex(5);
    EXPECT_EQ(Items(wizard->Identifier()), (Names{"Main", "Alarm"}));
    wizard->close();
}

TEST_F(WizardTest, OneAtATime) {
    FakeEditor editor;
    QPointer<TIdentifierWizardDialog> wizard;
    ASSERT_TRUE(ShowIdentifierWizard(wizard, DefFile(), &editor));
    TIdentifierWizardDialog* first = wizard;
    // A second request while one wizard is open returns false and leaves the pointer on the open
    // wizard.
    EXPECT_FALSE(ShowIdentifierWizard(wizard, DefFile(), &editor));
    EXPECT_EQ(wizard, first);
    // Closing frees it; the next request opens a new one.
    wizard->close();
    // The deletion is deferred; flushing DeferredDelete events runs it, so the QPointer reads null
    // before the next request.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(ShowIdentifierWizard(wizard, DefFile(), &editor));
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WizardTest, QueryInputGivesTheEditedTextAlsoOnCancel) {
    std::string value = "1";
    // Queued before QueryInput, because QueryInput blocks in the dialog's modal loop; the polling
    // timer runs inside that loop and closes the dialog.
    srcqttest::AnswerNextDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Go to Line Number");
        EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QPushButton*>("ButtonOk"));
        dialog->findChild<QLineEdit*>("Value")->setText("42");
        dialog->findChild<QPushButton*>("ButtonCancel")->click();
    });
    // Cancel makes QueryInput return false, yet `value` still receives the edited text.
    EXPECT_FALSE(QueryInput("Go to Line Number", "Enter Line Number:", value));
    EXPECT_EQ(value, "42");
    srcqttest::AnswerNextDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QPushButton*>("ButtonOk")->text(), "&OK");
        dialog->findChild<QLineEdit*>("Value")->setText("7");
        dialog->findChild<QPushButton*>("ButtonOk")->click();
    });
    EXPECT_TRUE(QueryInput("Go to Line Number", "Enter Line Number:", value));
    EXPECT_EQ(value, "7");
}

}  // namespace

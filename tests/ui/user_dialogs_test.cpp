// SPDX-License-Identifier: GPL-3.0-or-later
// The real column ends dialog, answered by clicking its buttons.
#include <QtTest>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "column_ends_dialog.h"
#include "survey_facts_dialog.h"
#include "user_dialogs.h"

using korvane::ColumnEndsChoice;

namespace {

// Once the dialog shows: types `typed` into the boxes when given, clicks
// the button named `button`, and notes what the dialog offered.
struct Answer {
    // Empty leaves the boxes as the dialog filled them, so a case can check the ends it started
    // from.
    std::optional<ColumnEndsChoice> typed;
    QString button;
    bool suggestEnabled = false;
    QString text;
    QString caption;
};

// Call this before the code that opens the dialog. The zero timer fires only once an event loop
// runs, which here is the modal dialog's own, so the lambda finds the dialog already showing. The
// lambda keeps a reference to `answer`, which must live until the dialog has closed.
void AnswerWhenShown(Answer& answer)
{
    QTimer::singleShot(0, [&answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer.caption = dialog->windowTitle();
        // The boxes are told apart only by their order among the dialog's children: the first is
        // taken for end1, the second for end2.
        const auto boxes = dialog->findChildren<QSpinBox*>();
        QCOMPARE(boxes.size(), 2);
        // QSpinBox::setValue holds a value within the box's range, which is how a typed 99 can
        // come back as 80.
        if (answer.typed) {
            boxes[0]->setValue(answer.typed->end1);
            boxes[1]->setValue(answer.typed->end2);
        }
        for (auto* label : dialog->findChildren<QLabel*>())
            answer.text += label->text() + QLatin1Char('\n');
        // Noted before any click, while the dialog is still as it was offered.
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Suggest"))
                answer.suggestEnabled = button->isEnabled();
        }
        // Button texts may carry a '&' for their shortcut key. text() returns a copy, so removing
        // it leaves the button itself unchanged.
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text().remove(QLatin1Char('&')) == answer.button)
                QTest::mouseClick(button, Qt::LeftButton);
        // Suggest leaves the dialog open: OK takes what it put in.
        if (answer.button == QStringLiteral("Suggest"))
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

}  // namespace

class UserDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void columnEndsDialog();
    void surveyFactsDialog();
    void aShortMessageKeepsItsCaptionVisible();
    void aSaveOffersTheFileAsNamed();
};

// "No settings file !" in a box as wide as its text cut "Korvane" under a
// title bar; the box leaves room for the caption and the bar's buttons.
void UserDialogsTest::aShortMessageKeepsItsCaptionVisible()
{
    // Qt falls back on the executable's name when none is set; the caption expected below is this
    // one.
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    int width = 0;
    QString caption;
    // Width and caption are copied out while the box is open, and accept() then lets Message
    // return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        caption = box->windowTitle();
        box->accept();
    });
    korvane::QtUserDialogs().Message(QStringLiteral("No settings file !"));
    QCOMPARE(caption, QStringLiteral("Korvane"));
    QFont title = QApplication::font();
    title.setBold(true);
    // With a line height of 16 pixels and a caption 50 wide, the box must be at least 50 + 8 * 16
    // = 178 pixels wide.
    const QFontMetrics metrics(title);
    // The bar's icon and three buttons take about two lines' height each.
    QVERIFY2(width >= metrics.horizontalAdvance(caption) + 8 * metrics.height(), qPrintable(QString::number(width)));
}

// The real save dialog, offered a basin file named .txt: its first filter
// put its own first suffix on the name ("basin.basin" was offered for
// examples/basin.txt); Save takes the file as offered.
void UserDialogsTest::aSaveOffersTheFileAsNamed()
{
    // Windows shows a file dialog of its own, which no test can look into.
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        QSKIP("the Windows platform's own save dialog");
    korvane::QtUserDialogs dialogs;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"a name of the second suffix", QStringLiteral("basin.txt")},
        {"a name of the first suffix", QStringLiteral("reservoir.basin")},
        {"a new name", QStringLiteral("basin.basin")},
    };
    for (const auto& c : cases) {
        const QString initial = folder.filePath(c.name);
        QString offered;
        QTimer::singleShot(0, [&offered] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            offered = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        const auto choice = dialogs.SaveFile({QStringLiteral("Basin (*.basin *.txt)"), QStringLiteral("All files (*)")},
                                             initial, QStringLiteral("Save the basin"));
        QVERIFY2(offered == c.name, qPrintable(offered));
        QVERIFY2(choice && choice->fileName == initial, c.what);
        QCOMPARE(choice->filter, 0);
    }
}

void UserDialogsTest::columnEndsDialog()
{
    korvane::QtUserDialogs dialogs;
    // Every case starts from ends 22 and 36 with 80 as the largest. An empty `suggestion` must
    // leave Suggest disabled, and an empty `expected` means the dialog gives back no ends.
    const struct {
        const char* what;
        std::optional<ColumnEndsChoice> typed;
        QString button;
        std::optional<ColumnEndsChoice> suggestion;
        std::optional<ColumnEndsChoice> expected;
    } cases[] = {
        {"OK keeps the ends it started from", {}, QStringLiteral("OK"), ColumnEndsChoice{25, 36}, ColumnEndsChoice{22, 36}},
        {"Suggest puts the suggestion in", {}, QStringLiteral("Suggest"), ColumnEndsChoice{25, 38}, ColumnEndsChoice{25, 38}},
        {"typed ends", ColumnEndsChoice{10, 20}, QStringLiteral("OK"), std::nullopt, ColumnEndsChoice{10, 20}},
        {"a typed end beyond the largest stops there", ColumnEndsChoice{10, 99}, QStringLiteral("OK"), std::nullopt,
         ColumnEndsChoice{10, 80}},
        {"Cancel", {}, QStringLiteral("Cancel"), ColumnEndsChoice{25, 36}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh Answer for each case, since the label texts are appended and would otherwise
        // carry over.
        Answer answer;
        answer.typed = c.typed;
        answer.button = c.button;
        AnswerWhenShown(answer);
        const auto ends =
            korvane::AskColumnEnds(dialogs, QStringLiteral("Column ends of later.txt"), {22, 36}, 80, c.suggestion);
        // Two empty optionals compare equal, which is what the Cancel case relies on.
        QVERIFY2(ends == c.expected, c.what);
        QCOMPARE(answer.suggestEnabled, c.suggestion.has_value());
        QVERIFY2(answer.text.contains(QStringLiteral("Column ends of later.txt")), c.what);
        QCOMPARE(answer.caption, QStringLiteral("Column ends"));  // short enough for any title bar
    }
}

// The real dialog of fields, through the survey facts it asks: the fields
// as named, filled in from the header, and what is typed and chosen.
void UserDialogsTest::surveyFactsDialog()
{
    korvane::QtUserDialogs dialogs;
    korvane::HeaderFacts offered;
    // Only the volume unit is offered. The timer below never touches that field, so AcreFoot in
    // the result shows that the offer was filled in, while the length unit must stay empty.
    offered.volumeUnit = korvane::FoundFact<korvane::VolumeUnit>{korvane::VolumeUnit::AcreFoot, u"Storage (acre-ft)"};
    QString caption, heading;
    QStringList names;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        for (auto* label : dialog->findChildren<QLabel*>())
            heading += label->text() + QLatin1Char('\n');
        for (auto* field : dialog->findChildren<QWidget*>())
            if (!field->accessibleName().isEmpty())
                names << field->accessibleName();
        // Takes the first line edit found; the check of facts->datum would fail if another field
        // came before it.
        auto* datum = dialog->findChild<QLineEdit*>();
        QVERIFY(datum);
        // The spaces around the number must not keep it from being read as 4135.5.
        datum->setText(QStringLiteral(" 4135.5 "));
        // The dialog has several lists, so the direction's is picked by its accessible name. Its
        // entry 1 must be Down, as checked below.
        for (auto* list : dialog->findChildren<QComboBox*>())
            if (list->accessibleName() == korvane::SurveyFactsLabels::Direction())
                list->setCurrentIndex(1);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // Empty facts and `false` stand for a report with nothing kept, so whatever is filled in comes
    // from `offered`.
    const auto facts = korvane::AskSurveyFacts(dialogs, QStringLiteral("What the numbers of north.txt are"), {}, false,
                                               offered);
    // Stops the test here when no facts came back, before the optional is dereferenced below.
    QVERIFY(facts);
    QCOMPARE(caption, QStringLiteral("Survey facts"));
    QVERIFY2(heading.contains(QStringLiteral("north.txt")), qPrintable(heading));
    QVERIFY2(heading.contains(QStringLiteral("Storage (acre-ft)")), qPrintable(heading));
    QVERIFY(names.contains(korvane::SurveyFactsLabels::Datum()));
    QVERIFY(names.contains(korvane::SurveyFactsLabels::Numbers()));
    QCOMPARE(*facts->datum, 4135.5);
    QVERIFY(facts->direction == korvane::DepthDirection::Down);
    QVERIFY(facts->volumeUnit == korvane::VolumeUnit::AcreFoot);
    QVERIFY(!facts->lengthUnit);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(UserDialogsTest)
#include "user_dialogs_test.moc"

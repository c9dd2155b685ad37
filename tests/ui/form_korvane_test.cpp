// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on real widgets: start-up, the column markers, loading
// a report, Fill Grid, saving and closing.
#include <QtTest>

#include <QFontMetricsF>
#include <QMimeData>
#include <QProgressDialog>
#include <QTextLayout>

#include "allocation_limit.h"
#include "fixed_pitch_font.h"
#include "saves_fail.h"
#include "settings_file.h"
#include "window_fixture.h"

using korvane::ToQString;

// Lets the test tables below carry an optional byte array: addColumn and QFETCH find a column's
// type through Qt's meta-types. The optional keeps two cases apart, a settings file that is not
// there (empty optional) and one that is there but holds nothing (an empty QByteArray).
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class FormKorvaneTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test and each table row. openDialogStartFolder sets the
    // variable and leaves it set, so without this a later test would see a folder that is already
    // deleted.
    void init() { qunsetenv("USERPROFILE"); }

    // QtTest finds the tests by their slot names. A slot ending in _data is not run as a test: it
    // fills the table for the slot of the same name without the ending, which then runs once for
    // each row.
    void startUp_data();
    void startUp();
    void settingsFromTheUsersFolder();
    void aSettingsErrorNamesTheFileAndWhy_data();
    void aSettingsErrorNamesTheFileAndWhy();
    void startUpPlacesTheBars();
    void scrollBarStepMovesMarker();
    void typingIntoAColumnBox_data();
    void typingIntoAColumnBox();
    void typingAReadingOfTheSameValue();
    void clearingAColumnBox();
    void typingKeyByKey();
    void typingAMinusBeforeARefusedValue();
    void openingReports();
    void openingFailsWithAMessage();
    void theWindowRunsWhileALargeReportOpens();
    void closingWhileAReportOpensEndsTheOpen();
    void closingTheProgressWindowCancelsTheOpen_data();
    void closingTheProgressWindowCancelsTheOpen();
    void aFileDroppedWhileAReportOpensIsRefused();
    void openDialogStartFolder();
    void lineBreaksTheBoxShowsAreLineEnds();
    void fillGrid();
    void fillGridRefusesColumnsOutOfOrder();
    void saveButtonWritesTheSettingsFile();
    void aSettingsFolderInPlaceOfTheFileSavesInTheUsersFolder();
    void windowPlacesAreKeptInTheSettingsFolder();
    void closingAsksOnlyAfterChanges_data();
    void closingAsksOnlyAfterChanges();
    void closingTakesTheCalculationWindowAlong();
    void controlsAreNamedForScreenReaders();
    void tabGoesRoundTheControlsAndLeavesTheReport();
    void textThatMustLineUpHasEqualAdvances();
    void theColumnLabelsAreReadableBesideTheirBoxes();
    void failuresEndInTheCommandsMessage();
};

void FormKorvaneTest::startUp_data()
{
    // The columns end1 and end2 are what the window holds, text1 and text2 what its boxes show.
    // They can differ: an end of 0 goes with a blank box where no change handler ran.
    QTest::addColumn<std::optional<QByteArray>>("settings");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("end1");
    QTest::addColumn<int>("end2");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<bool>("changed");

    // An absent file is the one case here with a message of its own. The defaults 40 and 60 count
    // as a change, so closing offers to save them.
    QTest::newRow("no settings file: defaults typed in, marked as changed")
        << std::optional<QByteArray>() << QStringList{"No settings file !"} << 40 << 60 << "40" << "60" << true;
    QTest::newRow("settings 15 and 35") << std::optional(SettingsBytes(15, 35)) << QStringList{} << 15 << 35 << "15"
                                       << "35" << false;
    QTest::newRow("empty file: nothing applied") << std::optional(QByteArray()) << QStringList{} << 0 << 0 << ""
                                                  << "" << false;
    // A label with its value stands for itself: column 2 takes 25, column 1 stays as the window
    // made it, and the missing label is no error.
    QTest::newRow("only column 2") << std::optional(QByteArray("\"[ TextCol_2 ]\"\r\n25\r\n")) << QStringList{} << 0
                                   << 25 << "" << "25" << false;
    // The scroll bar already holds 1, so no change handler runs for it.
    QTest::newRow("stored value 1") << std::optional(SettingsBytes(1, 30)) << QStringList{} << 0 << 30 << "" << "30"
                                    << false;
    // The values are applied as they are read. 25 is in column 2 before the label without a value
    // is met; it is not taken back, and the settings count as changed.
    QTest::newRow("trailing label: applied values stay")
        << std::optional(QByteArray("\"[ TextCol_2 ]\"\r\n25\r\n\"[ TextCol_1 ]\"\r\n"))
        << QStringList{"There is an error in the ...\\settings.ini file "} << 0 << 25 << "" << "25" << true;
    // 20 is applied to column 1, then 90 is refused as it is above 80, so column 2 keeps 0 and a
    // blank box.
    QTest::newRow("value the scroll bar refuses") << std::optional(SettingsBytes(20, 90))
                                                  << QStringList{"There is an error in the ...\\settings.ini file "}
                                                  << 20 << 0 << "20" << "" << true;
    // The error message alone does not mark the settings as changed: nothing was applied here, so
    // the flag stays false, unlike in the two rows above.
    QTest::newRow("garbage") << std::optional(QByteArray("\x01\x02garbage,\"[ TextCol_1 ]\",1e400\r\n", 30))
                             << QStringList{"There is an error in the ...\\settings.ini file "} << 0 << 0 << "" << ""
                             << false;
}

void FormKorvaneTest::startUp()
{
    QFETCH(std::optional<QByteArray>, settings);
    WindowFixture f(settings);
    QTEST(f.dialogs.messages, "messages");
    // QTEST looks the column up by the type of the value it is given, so the end must be turned
    // into an int to match addColumn<int>.
    QTEST(int(f.window->ColumnEnd(1)), "end1");
    QTEST(int(f.window->ColumnEnd(2)), "end2");
    QTEST(f.TextCol(1)->text(), "text1");
    QTEST(f.TextCol(2)->text(), "text2");
    QTEST(f.window->SettingsChanged(), "changed");
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Korvane v:" KORVANE_VERSION));
    // Rows counts the header row too, so 1 means that there are no records yet.
    QCOMPARE(f.Grid()->Rows(), 1);
    QCOMPARE(ToQString(f.Grid()->TextMatrix(0, 2)), QStringLiteral("Cut Volume"));
}

void FormKorvaneTest::aSettingsErrorNamesTheFileAndWhy_data()
{
    // Both rows bring the same message; only the reason in its detail tells them apart.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("reason");
    QTest::newRow("trailing label") << QByteArray("\"[ TextCol_2 ]\"\r\n25\r\n\"[ TextCol_1 ]\"\r\n")
                                    << "a column label has no value after it";
    // Column 1's 20 is within the range, so the reason given is about the 90 of column 2.
    QTest::newRow("value the scroll bar refuses") << SettingsBytes(20, 90) << "a column end is outside 0 to 80";
}

// The message keeps its words; its detail is the real file's path and why.
void FormKorvaneTest::aSettingsErrorNamesTheFileAndWhy()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, reason);
    WindowFixture f(settings);
    QCOMPARE(f.dialogs.messages, QStringList{"There is an error in the ...\\settings.ini file "});
    // The message itself names the file only as "...\settings.ini", so the detail is the one place
    // where the user can see which of the possible files was read. The path is shown with the
    // system's own separators.
    QCOMPARE(f.dialogs.details,
             QStringList{QDir::toNativeSeparators(f.programDir.filePath(QStringLiteral("settings.ini"))) + ": " + reason});
}

void FormKorvaneTest::settingsFromTheUsersFolder()
{
    // Read from the user's folder when the program's folder has none.
    WindowFixture user(std::nullopt, SettingsBytes(15, 35));
    // No message means that the file in the user's folder was found: with neither file there,
    // start-up says "No settings file !".
    QVERIFY(user.dialogs.messages.isEmpty());
    QCOMPARE(int(user.window->ColumnEnd(1)), 15);
    QCOMPARE(int(user.window->ColumnEnd(2)), 35);

    // The file beside the program comes first, and is the one saved.
    WindowFixture both(SettingsBytes(22, 36), SettingsBytes(15, 35));
    // The two files hold different ends, so 22 shows that the program's folder won; 15 would have
    // come from the user's folder.
    QCOMPARE(int(both.window->ColumnEnd(1)), 22);
    both.Type(1, QStringLiteral("12"));
    both.Click("ComSaveSettings");
    QCOMPARE(both.ReadFile(QStringLiteral("settings.ini")), SettingsBytes(12, 36));
    // The other file must stay as it was. Had the save gone to the user's folder, this would read
    // 12 and 36 instead of 15 and 35.
    QFile userFile(both.UserFolder() + QStringLiteral("/settings.ini"));
    QVERIFY(userFile.open(QIODevice::ReadOnly));
    QCOMPARE(userFile.readAll(), SettingsBytes(15, 35));
}

void FormKorvaneTest::startUpPlacesTheBars()
{
    WindowFixture f(SettingsBytes(15, 35));
    // Each bar stands on the boundary after its column's last character,
    // and is shown there once the window is.
    QApplication::processEvents();
    QVERIFY(f.FrameCol(1)->isVisible());
    QVERIFY(f.FrameCol(2)->isVisible());
    // A widget stands on whole pixels while a character's edge may fall between two, so a
    // difference of up to one pixel is allowed.
    QVERIFY(qAbs(f.BarMiddle(1) - f.Boundary(15)) <= 1.0);
    QVERIFY(qAbs(f.BarMiddle(2) - f.Boundary(35)) <= 1.0);

    // The ruler's digits stand over the same character cells: the cell of
    // position c starts where the report's character c starts.
    auto* ruler = f.Control<korvane::MultiLineTextBox>("TextRuler");
    // 80 characters are needed so that each position a column end may take, 0 to 80, exists in the
    // line.
    f.TextEdit()->SetText(std::u16string(80, u'8') + u"\r\n");
    // 81 positions for 80 characters: position 80 is the right-hand edge of the last one.
    for (int c = 0; c <= 80; ++c)
        QVERIFY2(qAbs(f.DrawnLeft(ruler, 1, c) - f.DrawnLeft(f.TextEdit(), 0, c)) <= 1.0,
                 qPrintable(QStringLiteral("position %1").arg(c)));

    // With an empty settings file no end is applied, so no handler moves the bars: both stand at
    // their starting place, two pixels in from the report box's left edge.
    WindowFixture empty(QByteArray{});
    QCOMPARE(empty.FrameCol(1)->x(), empty.TextEdit()->x() + 2);
    QCOMPARE(empty.FrameCol(2)->x(), empty.TextEdit()->x() + 2);
}

void FormKorvaneTest::scrollBarStepMovesMarker()
{
    WindowFixture f(SettingsBytes(14, 35));
    // Does what a click on the scroll bar's arrow does, one single step from 14 to 15. The checks
    // after it follow that one change through the column end, the box, the changed flag and the
    // marker.
    f.HScrollCol(1)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(int(f.window->ColumnEnd(1)), 15);
    QCOMPARE(f.TextCol(1)->text(), QStringLiteral("15"));
    QVERIFY(f.window->SettingsChanged());
    QVERIFY(qAbs(f.BarMiddle(1) - f.Boundary(15)) <= 1.0);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void FormKorvaneTest::typingIntoAColumnBox_data()
{
    // Each row starts from an end of 20. A refused value leaves the end at 20 and the typed text
    // in the box, for the user to correct; an accepted one is written back to the box in its
    // rounded form.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("end");     // column end afterwards
    QTest::addColumn<QString>("box");  // the box's text afterwards

    const QString tooBig = QStringLiteral("Value to big: max.= 80");
    QTest::newRow("80 is accepted") << "80" << "" << 80 << "80";
    // The upper limit is tested on the value as typed, before rounding: 80.4 would round to 80,
    // yet it is refused.
    QTest::newRow("80.4 is too big") << "80.4" << tooBig << 20 << "80.4";
    QTest::newRow("81 is too big") << "81" << tooBig << 20 << "81";
    // A half goes to the even neighbour: 79.5 gives 80 and 78.5 gives 78. Rounding halves up would
    // give 79 in the next row.
    QTest::newRow("79.5 rounds to even 80") << "79.5" << "" << 80 << "80";
    QTest::newRow("78.5 rounds to even 78") << "78.5" << "" << 78 << "78";
    // Blanks are skipped while the number is read, even between its digits, so this is 15 and not
    // 1.
    QTest::newRow("blank inside the number") << "1 5" << "" << 15 << "15";
    QTest::newRow("leading number only") << "12abc" << "" << 12 << "12";
    // Text without a number is not an error: it is taken as 0, the scroll bar goes from 20 to 0
    // and the box is rewritten as 0.
    QTest::newRow("no number reads as 0") << "abc" << "" << 0 << "0";
    QTest::newRow("negative is refused") << "-3" << "Value too small: min.= 0" << 20 << "-3";
    // The lower limit lets this through, since -0.5 rounds to 0; -3 above stays below 0 and is
    // refused.
    QTest::newRow("-0.5 rounds to 0") << "-0.5" << "" << 0 << "0";
    // Below any 16-bit value: refused before it is rounded.
    QTest::newRow("-40000 is refused") << "-40000" << "Value too small: min.= 0" << 20 << "-40000";
    QTest::newRow("-1e10 is refused") << "-1e10" << "Value too small: min.= 0" << 20 << "-1e10";
    // A number beyond a double's range must end in the same message as 81, not in a failure of the
    // conversion.
    QTest::newRow("too large for a double") << "1e400" << tooBig << 20 << "1e400";
    QTest::newRow("ten thousand digits") << QString(10000, QLatin1Char('9')) << tooBig << 20
                                         << QString(10000, QLatin1Char('9'));
    // Reading skips the blanks in front and stops at the ">", so only 0.000 counts and the end
    // becomes 0.
    QTest::newRow("a pasted report line") << "   0.000 >   1.000      45.0" << "" << 0 << "0";
    // The first number, -5.000, decides, so the whole text is refused and stays in the box with
    // its line break.
    QTest::newRow("a pasted report") << "  -5.000 >    -4.750          16.0\n  -4.750 >    -4.500" << "Value too small: min.= 0"
                                     << 20 << "  -5.000 >    -4.750          16.0\n  -4.750 >    -4.500";
}

void FormKorvaneTest::typingIntoAColumnBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    WindowFixture f(SettingsBytes(20, 60));
    // Type puts the text in as one change. Key by key, 81 would first set the end to 8, and the
    // end could not still be 20 afterwards as the table expects.
    f.Type(1, typed);
    QCOMPARE(f.dialogs.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QTEST(int(f.window->ColumnEnd(1)), "end");
    QTEST(f.TextCol(1)->text(), "box");
    // The scroll bar and the column end must agree after a refusal too: a bar left elsewhere would
    // make its next step start from the wrong value.
    QCOMPARE(f.HScrollCol(1)->value(), int(f.window->ColumnEnd(1)));
    // An empty message in the table stands for an accepted value, and only those mark the settings
    // as changed. None of the accepted rows gives 20 again, so each of them is a real change.
    QCOMPARE(f.window->SettingsChanged(), message.isEmpty());
    QVERIFY(qAbs(f.BarMiddle(1) - f.Boundary(f.window->ColumnEnd(1))) <= 1.0);
}

void FormKorvaneTest::typingAReadingOfTheSameValue()
{
    // The scroll bar holds 14: it moves to 15 and its handler rewrites the box.
    WindowFixture moved(SettingsBytes(14, 60));
    moved.Type(1, QStringLiteral("015"));
    QCOMPARE(moved.TextCol(1)->text(), QStringLiteral("15"));
    QCOMPARE(int(moved.window->ColumnEnd(1)), 15);

    // The scroll bar already holds 15: the box keeps 015, only the flag changes.
    WindowFixture same(SettingsBytes(15, 60));
    // The flag has to be down before the typing, or the check at the end would prove nothing.
    QVERIFY(!same.window->SettingsChanged());
    const int barBefore = same.FrameCol(1)->x();
    same.Type(1, QStringLiteral("015"));
    QCOMPARE(same.TextCol(1)->text(), QStringLiteral("015"));
    QCOMPARE(int(same.window->ColumnEnd(1)), 15);
    QCOMPARE(same.FrameCol(1)->x(), barBefore);
    QVERIFY(same.window->SettingsChanged());
}

void FormKorvaneTest::clearingAColumnBox()
{
    WindowFixture f(SettingsBytes(14, 60));
    // With the text selected, one Backspace empties the box. Empty reads as 0, so the scroll bar
    // goes from 14 to 0 and its handler writes "0" into the box.
    f.TextCol(1)->selectAll();
    QTest::keyClick(f.TextCol(1), Qt::Key_Backspace);
    QCOMPARE(f.HScrollCol(1)->value(), 0);
    QCOMPARE(f.TextCol(1)->text(), QStringLiteral("0"));

    // Already at 0: the scroll bar does not change and the box stays empty.
    f.TextCol(1)->selectAll();
    QTest::keyClick(f.TextCol(1), Qt::Key_Backspace);
    // The user can thus clear the box and type a new number without a 0 being put back in front of
    // it.
    QCOMPARE(f.TextCol(1)->text(), QString());
    QCOMPARE(int(f.window->ColumnEnd(1)), 0);
}

void FormKorvaneTest::typingKeyByKey()
{
    WindowFixture f(SettingsBytes(14, 60));
    f.TextCol(2)->selectAll();
    // The 3 replaces the selected 60 and moves the end to 3, which rewrites the box between the
    // two keys. The cursor must still be behind the 3 then, so that the 5 makes 35 and not 53. An
    // end of 3 is below column 1's 14 for that moment, which typing allows.
    QTest::keyClicks(f.TextCol(2), QStringLiteral("35"));
    QCOMPARE(int(f.window->ColumnEnd(2)), 35);
    QCOMPARE(f.TextCol(2)->text(), QStringLiteral("35"));
    QVERIFY(qAbs(f.BarMiddle(2) - f.Boundary(35)) <= 1.0);
}

void FormKorvaneTest::typingAMinusBeforeARefusedValue()
{
    WindowFixture f(SettingsBytes(20, 60));
    f.TextCol(1)->selectAll();
    // Traced key by key: 4 and 40 are accepted, and 400, 4000 and 40000 are above 80 and refused.
    // The end therefore stays at 40 while the box shows 40000.
    QTest::keyClicks(f.TextCol(1), QStringLiteral("40000"));
    QTest::keyClick(f.TextCol(1), Qt::Key_Home);
    QTest::keyClick(f.TextCol(1), Qt::Key_Minus);
    QCOMPARE(f.TextCol(1)->text(), QStringLiteral("-40000"));
    // Only the last message is compared, as the refused keys before the minus have brought
    // messages of their own.
    QCOMPARE(f.dialogs.messages.last(), QStringLiteral("Value too small: min.= 0"));
    QCOMPARE(int(f.window->ColumnEnd(1)), 40);  // the last accepted while typing
    QCOMPARE(f.HScrollCol(1)->value(), 40);
}

void FormKorvaneTest::openingReports()
{
    WindowFixture f(SettingsBytes(22, 36));
    // Only the middle line has the form of an interval, so the heading and the total must be gone
    // from the box after opening.
    const QString first = f.WriteFile(QStringLiteral("first.txt"),
                                      "HEADER\r\n-1.000 > 0.000               45.0\r\nTOTAL 450.0\r\n");
    const QString second = f.WriteFile(QStringLiteral("second.txt"), "   1,000 > 2,000\nno interval\n");
    const QString none = f.WriteFile(QStringLiteral("none.txt"), "HEADER\r\nTOTAL\r\n");
    // The byte B3 cannot stand alone in UTF-8, so the file as a whole is read as Windows-1252,
    // where it is the raised 3.
    const QString latin = f.WriteFile(QStringLiteral("latin.txt"), "1 > 2 m\xB3\r3 > 4\r");
    const QString empty = f.WriteFile(QStringLiteral("empty.txt"), "");

    // The answers the open dialog gives, one for each click on ComOpen in this order; nullopt is a
    // cancelled dialog.
    f.dialogs.opens = {first, second, std::nullopt, none, latin, empty};
    f.Click("ComOpen");
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("-1.000 > 0.000               45.0\r\n"));
    f.Click("ComOpen");
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("   1,000 > 2,000\r\n"));
    // The caption grows: each opened report adds " => " and its path behind those already there.
    const QString afterTwo = QStringLiteral("Korvane v:" KORVANE_VERSION " => ") + QDir::toNativeSeparators(first) + " => "
                             + QDir::toNativeSeparators(second);
    QCOMPARE(f.window->windowTitle(), afterTwo);

    // Cancelling keeps the report and the caption.
    f.Click("ComOpen");
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("   1,000 > 2,000\r\n"));
    QCOMPARE(f.window->windowTitle(), afterTwo);

    // A report without interval lines still names itself in the caption.
    f.Click("ComOpen");
    QCOMPARE(ToQString(f.TextEdit()->Text()), QString());
    QCOMPARE(f.window->windowTitle(), afterTwo + " => " + QDir::toNativeSeparators(none));

    // Not UTF-8, so Windows-1252; CR alone ends lines.
    f.Click("ComOpen");
    QCOMPARE(ToQString(f.TextEdit()->Text()), QString::fromUtf8("1 > 2 m\u00B3\r\n3 > 4\r\n"));
    f.Click("ComOpen");
    // An empty file opens like one without intervals: it clears the box and names itself in the
    // caption, with no message.
    QCOMPARE(ToQString(f.TextEdit()->Text()), QString());
    QVERIFY(f.window->windowTitle().endsWith(QDir::toNativeSeparators(empty)));
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(!f.window->SettingsChanged());
    // Qt keeps the override cursors on a stack, so a null here means that each hourglass set by
    // the opens, the cancelled one included, was taken off again.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void FormKorvaneTest::openingFailsWithAMessage()
{
    WindowFixture f(SettingsBytes(22, 36));
    // Opened first so that there is a report and a caption which the four failures must leave
    // alone.
    const QString good = f.WriteFile(QStringLiteral("good.txt"), "1 > 2\r\n");
    // The length is given because the text holds NUL bytes; without it the array would end at the
    // first. The " > " is there so that the content could otherwise pass for an interval line.
    const QString binary = f.WriteFile(QStringLiteral("binary.txt"), QByteArray("MZ\0\0 > \0", 8));
    // One line of 100,004 characters that begins like an interval, so its length is the only thing
    // to refuse it for.
    const QString longLine = f.WriteFile(QStringLiteral("long.txt"), "1 > " + QByteArray(100000, '7'));
    const QString failing[] = {f.programDir.path(), f.programDir.filePath(QStringLiteral("vanished.txt")), binary,
                               longLine};
    f.dialogs.opens = {good, failing[0], failing[1], failing[2], failing[3]};
    f.Click("ComOpen");
    const QString caption = f.window->windowTitle();
    // Each message's detail names the file and the reason, as korvane-extract gives it.
#ifdef _WIN32
    const QString folderReason = QStringLiteral("Permission denied");  // as Windows answers for a folder
#else
    const QString folderReason = QStringLiteral("Is a directory");
#endif
    // In the order of the paths in failing. The detail is searched for these words and not
    // compared whole, so for the long line the word "line" is enough.
    const QString reasons[] = {folderReason, QStringLiteral("No such file or directory"),
                               QStringLiteral("it holds NUL bytes, so it is no text file"), QStringLiteral("line")};
    for (int attempt = 0; attempt < 4; ++attempt) {
        f.Click("ComOpen");
        QCOMPARE(f.dialogs.messages.size(), attempt + 1);
        QCOMPARE(f.dialogs.messages.last(), QStringLiteral("There is an error opening the file"));
        const QString& detail = f.dialogs.details.last();
        QVERIFY2(detail.startsWith(QDir::toNativeSeparators(failing[attempt]) + QStringLiteral(": "))
                     && detail.contains(reasons[attempt]),
                 qPrintable(detail));
        // The report already loaded is kept.
        QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("1 > 2\r\n"));
        QCOMPARE(f.window->windowTitle(), caption);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Looks at the cursor as it was while the message was up. The check before it would also
        // pass if the hourglass went only after the user had answered.
        QVERIFY2(!f.dialogs.hourglassAtMessage.back(), "the hourglass is gone before the message shows");
    }
}

namespace {

// A report large enough that opening it takes a good part of a second.
QByteArray LargeReport(int lines)
{
    // The heading is no interval and is left out on opening, so the box receives just the given
    // number of lines.
    QByteArray report = "VOLUME REPORT\r\n";
    for (int i = 0; i < lines; ++i)
        report += "  -1.000 >   0.000      45.0     12.3\r\n";
    return report;
}

}  // namespace

void FormKorvaneTest::theWindowRunsWhileALargeReportOpens()
{
    WindowFixture f(SettingsBytes(22, 36));
    constexpr int kLines = 300000;
    f.dialogs.opens = {f.WriteFile(QStringLiteral("large.txt"), LargeReport(kLines))};
    // Both start with values that fail the checks below, so a timer that never ran cannot pass for
    // a good result.
    int linesWhenTheTimerRan = -1;
    bool selectedMeanwhile = true;
    // A timer of 0 fires as soon as events are handled. The click returns only when the open is
    // over, so the timer can run in the middle only if the open handles events itself.
    QTimer::singleShot(0, [&] {
        linesWhenTheTimerRan = f.TextEdit()->document()->lineCount();
        selectedMeanwhile = f.TextEdit()->textCursor().hasSelection();
    });
    f.Click("ComOpen");
    QVERIFY2(linesWhenTheTimerRan >= 0, "events ran while the report opened");
    QVERIFY2(linesWhenTheTimerRan < kLines, "they ran before all lines were in");
    QVERIFY2(!selectedMeanwhile, "the lines already in are shown as they are, not selected");
    // 300,000 interval lines and the empty one behind the last line end.
    QCOMPARE(f.TextEdit()->document()->lineCount(), kLines + 1);
    QVERIFY(f.window->windowTitle().endsWith(QStringLiteral("large.txt")));
    QVERIFY2(f.window->findChildren<QProgressDialog*>().isEmpty(), "no progress window is left behind");
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void FormKorvaneTest::closingWhileAReportOpensEndsTheOpen()
{
    WindowFixture f(SettingsBytes(22, 36));
    f.dialogs.opens = {f.WriteFile(QStringLiteral("large.txt"), LargeReport(300000))};
    const QString caption = f.window->windowTitle();
    // Closes the window from inside its own command: the timer runs while the open is still
    // putting lines in.
    QTimer::singleShot(0, [&] { f.window->close(); });
    f.Click("ComOpen");
    // The pointer turns null by itself when the window is deleted. The command still uses the
    // window and its controls after the close, so they must live until it returns.
    QVERIFY2(f.window, "deleted only once the command is over");
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.forms.Count(), 0);
    QVERIFY2(f.TextEdit()->document()->lineCount() < 300000, "the rest of the report was left out");
    QCOMPARE(f.window->windowTitle(), caption);
    // The deletion waits as a posted event. Sending it by hand makes it happen here, with no
    // return to an event loop, and after this line f.TextEdit() can no longer be used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!f.window, "and then deleted");
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void FormKorvaneTest::closingTheProgressWindowCancelsTheOpen_data()
{
    QTest::addColumn<double>("closedAt");  // the share of the open done when the progress window is closed
    QTest::newRow("while the file is read") << 0.0;
    // Half of the progress range must fall into the part where lines go into the box, or this row
    // would test the reading a second time.
    QTest::newRow("while its lines go in") << 0.5;
}

// The open stops and the window is as before it: the lines that were in
// the box, the caption, no message.
void FormKorvaneTest::closingTheProgressWindowCancelsTheOpen()
{
    QFETCH(double, closedAt);
    WindowFixture f(SettingsBytes(22, 36));
    // Sets the window's timing for long work to 5 and 0 milliseconds. The test depends on the
    // progress window being visible while the open still runs.
    f.window->SetLongWorkTiming({std::chrono::milliseconds(5), std::chrono::milliseconds(0)});
    f.dialogs.opens = {f.WriteFile(QStringLiteral("small.txt"), "1 > 2  3\r\n"),
                       f.WriteFile(QStringLiteral("large.txt"), LargeReport(300000))};
    // The small report goes in first, so that there is a text and a caption to come back to after
    // the cancelled open.
    f.Click("ComOpen");
    const QString caption = f.window->windowTitle();
    QTimer closer;
    bool closed = false;
    // The progress window does not exist before the open starts, so the timer looks for it each
    // millisecond and closes it once it is visible and far enough. A closed one is no longer
    // visible and is passed over at the next tick.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QProgressDialog* progress : f.window->findChildren<QProgressDialog*>())
            if (progress->isVisible() && progress->value() >= closedAt * progress->maximum()) {
                progress->close();
                closed = true;
            }
    });
    closer.start(1);
    f.Click("ComOpen");
    closer.stop();
    // Checked first: if the progress window never showed, the checks below would fail for a reason
    // that is hard to see.
    QVERIFY2(closed, "the progress window showed and was closed");
    // At the half-way mark many lines of the large report are already in the box, so cancelling
    // has to take them out and bring the old text back.
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("1 > 2  3\r\n"));
    QCOMPARE(f.window->windowTitle(), caption);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY2(f.window->findChildren<QProgressDialog*>().isEmpty(), "no progress window is left behind");
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void FormKorvaneTest::aFileDroppedWhileAReportOpensIsRefused()
{
    WindowFixture f(SettingsBytes(22, 36));
    const QString large = f.WriteFile(QStringLiteral("large.txt"), LargeReport(300000));
    const QString dropped = f.WriteFile(QStringLiteral("dropped.txt"), "1 > 2\r\n");
    f.dialogs.opens = {large};
    // True until the event has been answered, so the check fails as well if the timer never ran.
    bool enterAccepted = true;
    QTimer::singleShot(0, [&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window, &enter);
        enterAccepted = enter.isAccepted();
        // Sent although the entry was refused. In a real drag no drop would follow, but the drop
        // handler must hold back by itself too, or the small file would replace the report being
        // opened.
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window, &drop);
    });
    f.Click("ComOpen");
    QVERIFY(!enterAccepted);
    // The 300,000 lines and the empty last one: the drop neither ended the open nor mixed its own
    // line in.
    QCOMPARE(f.TextEdit()->document()->lineCount(), 300001);
    QVERIFY(f.window->windowTitle().endsWith(QStringLiteral("large.txt")));
}

void FormKorvaneTest::openDialogStartFolder()
{
    WindowFixture f(SettingsBytes(22, 36));
    // First request: init() has removed USERPROFILE, so the system's documents folder is expected.
    f.Click("ComOpen");
    // A profile with a "My Documents" folder, and one without (current Windows).
    QTemporaryDir profile;
    QVERIFY(QDir(profile.path()).mkdir(QStringLiteral("My Documents")));
    qputenv("USERPROFILE", profile.path().toLocal8Bit());
    f.Click("ComOpen");
    // The program's folder holds no "My Documents", so this profile must lead back to the system's
    // documents folder and not to a path that does not exist.
    qputenv("USERPROFILE", f.programDir.path().toLocal8Bit());
    f.Click("ComOpen");
    QCOMPARE(f.dialogs.openRequests.size(), std::size_t(3));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(f.dialogs.openRequests[0].initDir, documents);
    QCOMPARE(f.dialogs.openRequests[1].initDir, QDir(profile.path()).filePath(QStringLiteral("My Documents")));
    QCOMPARE(f.dialogs.openRequests[2].initDir, documents);
    QCOMPARE(f.dialogs.openRequests[1].filter, QStringLiteral("Text (.txt)|*.txt"));
    QCOMPARE(f.dialogs.openRequests[1].title, QStringLiteral("Open a file..."));
}

// The number of lines the box draws: a block may be broken into several.
static int DrawnLines(const QPlainTextEdit* box)
{
    // Counts what the layout has drawn, so events must be handled before the call: a block that is
    // not laid out yet has 0 lines.
    int lines = 0;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

void FormKorvaneTest::lineBreaksTheBoxShowsAreLineEnds()
{
    WindowFixture f(SettingsBytes(5, 8));
    // Shift+Enter breaks a line inside its paragraph.
    f.TextEdit()->SetText(u"1 > 2  34 > 5  6\r\n");
    // Position 8 lies between the 3 and the 4 of "1 > 2  34 > 5  6", where one line becomes two
    // records.
    QTextCursor cursor = f.TextEdit()->textCursor();
    cursor.setPosition(8);
    f.TextEdit()->setTextCursor(cursor);
    QTest::keyClick(f.TextEdit()->viewport(), Qt::Key_Return, Qt::ShiftModifier);
    QApplication::processEvents();
    QCOMPARE(DrawnLines(f.TextEdit()), 3);  // two lines and the empty one after them
    // Inside the box the break is a separator character in one paragraph; Text must give it as CR
    // LF like the end of a paragraph, or Fill Grid would cut the two records as one line.
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("1 > 2  3\r\n4 > 5  6\r\n"));
    f.Click("ComFillGrid");
    // The header and two records.
    QCOMPARE(f.Grid()->Rows(), 3);
    QCOMPARE(ToQString(f.Grid()->TextMatrix(1, 2)), QStringLiteral("3"));

    // A report whose lines hold the line and paragraph separators.
    f.dialogs.opens = {f.WriteFile(QStringLiteral("separators.txt"),
                                   "1 > 2  3\xE2\x80\xA8" "4 > 5  6\r\n7 > 8  9\xE2\x80\xA9" "a > b  c\r\n")};
    f.Click("ComOpen");
    QApplication::processEvents();
    const QStringList lines = ToQString(f.TextEdit()->Text()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines, (QStringList{"1 > 2  3", "4 > 5  6", "7 > 8  9", "a > b  c", ""}));
    // The empty text after the last line end counts on both sides. Equal numbers mean that the
    // user sees the same lines that Fill Grid cuts.
    QCOMPARE(DrawnLines(f.TextEdit()), lines.size());
}

void FormKorvaneTest::fillGrid()
{
    WindowFixture f(SettingsBytes(15, 35));
    f.TextEdit()->SetText(u"-1.000 > 0.000               45.0\r\n"
                          u"0.000 > 1.000                                 45.0\r\n");
    f.Click("ComFillGrid");
    QCOMPARE(f.Grid()->Rows(), 3);
    // The ends 15 and 35 decide the column: the first line's 45.0 stands between them and is the
    // cut volume, the second line's stands past 35 and is the fill volume. The other volume stays
    // blank.
    const QStringList expected[] = {{"-1.000", "0.000", "45.0", ""}, {"0.000", "1.000", "", "45.0"}};
    for (int row = 1; row <= 2; ++row)
        for (int col = 0; col < 4; ++col)
            QCOMPARE(ToQString(f.Grid()->TextMatrix(row, col)), expected[row - 1][col]);
    // The shared records are filled along with the grid; with two records the upper bound is 2,
    // and it is 0 when there are none.
    QCOMPARE(f.depthRecords.UpperBound(), std::size_t(2));
    QCOMPARE(ToQString(f.Grid()->TextMatrix(0, 3)), QStringLiteral("Fill Volume"));
    // The view hears of the new rows once the event loop runs.
    QApplication::processEvents();
    // The view's model leaves the header out, so it has 2 rows where Rows() gives 3, and its row 0
    // is the grid's row 1.
    QCOMPARE(f.Grid()->model()->rowCount(), 2);
    QCOMPARE(f.Grid()->model()->index(0, 2).data().toString(), QStringLiteral("45.0"));

    // Lines pasted without a final line end: the last one is cut too.
    f.TextEdit()->SetText(u"");
    f.TextEdit()->insertPlainText(QStringLiteral("1 > 2  3\n4 > 5  6\n7 > 8  9"));
    f.Click("ComFillGrid");
    // The header and three records; a cut that went by line ends alone would miss the third.
    QCOMPARE(f.Grid()->Rows(), 4);
    QCOMPARE(ToQString(f.Grid()->TextMatrix(3, 0)), QStringLiteral("7"));

    // Fill Grid on an empty box leaves only the header row.
    f.TextEdit()->SetText(u"");
    f.Click("ComFillGrid");
    QCOMPARE(f.Grid()->Rows(), 1);
    QCOMPARE(f.depthRecords.UpperBound(), std::size_t(0));
}

void FormKorvaneTest::fillGridRefusesColumnsOutOfOrder()
{
    WindowFixture f(SettingsBytes(15, 35));
    f.TextEdit()->SetText(u"1 > 2  3\r\n");
    // Fills the grid while the columns are in order, so that the refusal below has something to
    // keep.
    f.Click("ComFillGrid");
    // 15 and 15: equal ends are refused as well. Typing the value brings no message; the order is
    // tested only when Fill Grid is pressed.
    f.Type(2, QStringLiteral("15"));
    f.TextEdit()->SetText(u"4 > 5  6\r\n7 > 8  9\r\n");
    f.Click("ComFillGrid");
    QCOMPARE(f.dialogs.messages, QStringList{"Value cols NOK : Column 1 is bigger then Column 2 !"});
    // The refusal comes before the old records are cleared: still the header and the first
    // report's one record, though the box now holds two other lines.
    QCOMPARE(f.Grid()->Rows(), 2);
    QCOMPARE(ToQString(f.Grid()->TextMatrix(1, 0)), QStringLiteral("1"));
    QCOMPARE(f.depthRecords.UpperBound(), std::size_t(1));
}

void FormKorvaneTest::saveButtonWritesTheSettingsFile()
{
    WindowFixture f;
    QVERIFY(f.window->SettingsChanged());
    f.Click("ComSaveSettings");
    QCOMPARE(f.ReadFile(QStringLiteral("settings.ini")), SettingsBytes(40, 60));
    // Two labels of 15 characters and two values of 2, each with CR LF: 2 * (17 + 4) = 42 bytes.
    QCOMPARE(f.ReadFile(QStringLiteral("settings.ini")).size(), 42);
    // Saving does not take the flag down, so closing still asks afterwards;
    // closingAsksOnlyAfterChanges expects the same.
    QVERIFY(f.window->SettingsChanged());
    // The one message is the missing settings file at start-up; the save adds none.
    QVERIFY(f.dialogs.messages.size() == 1);

    // A save that cannot write keeps the old file and says so.
    f.Type(1, QStringLiteral("12"));
    {
        // Makes saving to this path fail for as long as the object lives, so the click has to stay
        // inside the block.
        const SavesFail blocked(f.programDir.filePath(QStringLiteral("settings.ini")).toStdU16String());
        f.Click("ComSaveSettings");
    }
    QCOMPARE(f.dialogs.messages.last(), QStringLiteral("There is an error saving the file !"));
    QVERIFY2(f.dialogs.details.last().startsWith(
                 QDir::toNativeSeparators(f.programDir.filePath(QStringLiteral("settings.ini"))) + ": "),
             qPrintable(f.dialogs.details.last()));
    // The 12 typed above must not have reached the file, and the file must not be cut short
    // either.
    QCOMPARE(f.ReadFile(QStringLiteral("settings.ini")), SettingsBytes(40, 60));
}

// A settings.ini beside the program that is a folder is as good as an
// unwritable folder: the ends go to the user's folder, which is read next.
void FormKorvaneTest::aSettingsFolderInPlaceOfTheFileSavesInTheUsersFolder()
{
    WindowFixture f;
    // Made after the window has started, so start-up finds no settings and uses the defaults 40
    // and 60.
    QVERIFY(QDir(f.programDir.path()).mkdir(QStringLiteral("settings.ini")));
    f.Type(1, QStringLiteral("12"));
    f.Click("ComSaveSettings");
    // Only start-up's message: going over to the user's folder is no error and is not reported.
    QCOMPARE(f.dialogs.messages, QStringList{"No settings file !"});
    QFile file(f.UserFolder() + QStringLiteral("/settings.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), SettingsBytes(12, 60));
}

// The window's size and place go to windows.ini beside the user's
// settings.ini: one folder, under its one name, whichever is written first.
void FormKorvaneTest::windowPlacesAreKeptInTheSettingsFolder()
{
    QTemporaryDir home, programDir;
#ifdef Q_OS_WIN
    const char* variable = "APPDATA";
    const QString name = QStringLiteral("Korvane");
#else
    const char* variable = "XDG_CONFIG_HOME";
    const QString name = QStringLiteral("korvane");
#endif
    // The variable is pointed at a temporary folder so that the test leaves the user's real
    // settings alone. A null array means that it was not set, which differs from being set to
    // nothing and decides how it is put back.
    const QByteArray before = qgetenv(variable);
    qputenv(variable, QDir::toNativeSeparators(home.path()).toLocal8Bit());
    {
        korvane::DepthRecords records;
        korvane::FormCollection forms;
        ScriptedDialogs dialogs;
        // As the program starts it: the user's folder is the settings' folder.
        const auto start = [&] {
            // No owner is kept here: the window is deleted after it has been closed.
            auto* window = new korvane::Form_Korvane(forms, records, dialogs,
                                                     {u"Korvane", KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR,
                                                      KORVANE_VERSION_PATCH, programDir.path().toStdU16String(),
                                                      korvane::UserSettingsFolder()});
            window->Show();
            return window;
        };
        start()->close();
        QApplication::processEvents();
        // The list must hold exactly one name. A second folder, or the same one spelt with other
        // capitals, would mean that the two files are kept in different places.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
        QCOMPARE(QDir(home.filePath(name)).entryList(QDir::Files), QStringList{"windows.ini"});

        // The column ends saved there next, from a program folder that holds a folder in their place.
        QVERIFY(QDir(programDir.path()).mkdir(QStringLiteral("settings.ini")));
        korvane::Form_Korvane* window = start();
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ComSaveSettings")), Qt::LeftButton);
        window->close();
        QApplication::processEvents();
    }
    // Put back before the last two checks, since a failing QCOMPARE leaves the function at once.
    if (before.isNull())
        qunsetenv(variable);
    else
        qputenv(variable, before);
    // Still one folder, now with both files in it: the save went to the folder that the window
    // places had made.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
    QCOMPARE(QDir(home.filePath(name)).entryList(QDir::Files), (QStringList{"settings.ini", "windows.ini"}));
}

void FormKorvaneTest::closingAsksOnlyAfterChanges_data()
{
    QTest::addColumn<std::optional<QByteArray>>("settings");
    QTest::addColumn<QString>("steps");  // what the user does before closing
    QTest::addColumn<bool>("asked");

    // Asked without any step by the user, because the defaults taken at start-up count as a
    // change.
    QTest::newRow("no settings file") << std::optional<QByteArray>() << "" << true;
    QTest::newRow("load and fill only") << std::optional(SettingsBytes(22, 36)) << "open fill" << false;
    // The question comes even after the save, as saving leaves the changed flag up.
    QTest::newRow("change, save, close") << std::optional(SettingsBytes(22, 36)) << "change save" << true;
    QTest::newRow("save without changes") << std::optional(SettingsBytes(22, 36)) << "save" << false;
}

void FormKorvaneTest::closingAsksOnlyAfterChanges()
{
    QFETCH(std::optional<QByteArray>, settings);
    QFETCH(QString, steps);
    QFETCH(bool, asked);
    WindowFixture f(settings);
    f.dialogs.opens = {f.WriteFile(QStringLiteral("r.txt"), "  -1.000 >   0.000      45.0     12.3\r\n")};
    // Blanks part the steps, and an empty text gives no step at all.
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        if (step == "open")
            f.Click("ComOpen");
        else if (step == "fill")
            f.Click("ComFillGrid");
        else if (step == "change")
            f.Type(1, QStringLiteral("19"));
        else if (step == "save")
            f.Click("ComSaveSettings");
    }
    // Yes to the question. In the rows where none is asked the answer stays unused.
    f.dialogs.answers = {true};
    f.Close();
    QCOMPARE(f.dialogs.questions, asked ? QStringList{" The Settings are changed !! SAVE ?"} : QStringList{});
    QVERIFY(f.forms.Count() == 0);
    if (asked) {
        // The ends expected in the file: 19 if it was typed. The only other row that is asked has
        // no settings file, so it saves the defaults 40 and 60; 36 comes from the file given.
        const int end1 = steps.contains("change") ? 19 : 40;
        QCOMPARE(f.ReadFile(QStringLiteral("settings.ini")), SettingsBytes(end1, settings ? 36 : 60));
    }
}

void FormKorvaneTest::closingTakesTheCalculationWindowAlong()
{
    WindowFixture f(SettingsBytes(5, 8));
    f.TextEdit()->SetText(u"1 > 2  3\r\n");
    f.Click("ComFillGrid");
    f.ClickCalculate();
    // A guarded pointer, as the window may be deleted or merely hidden by the time of the last
    // check, and either will do.
    QPointer<korvane::Form_Calculate> calculation = f.Calculation();
    QVERIFY(calculation);
    QCOMPARE(f.forms.Count(), 2);
    f.dialogs.answers = {false};
    f.Close();
    QCOMPARE(f.forms.Count(), 0);
    QVERIFY(!calculation || !calculation->isVisible());
}

void FormKorvaneTest::controlsAreNamedForScreenReaders()
{
    WindowFixture f(SettingsBytes(15, 35));
    const std::pair<const char*, const char*> names[] = {
        {"ComOpen", "Open report"},       {"ComSaveSettings", "Save column settings"},
        {"TextRuler", "Ruler"},           {"TextEdit", "Report"},
        {"TextCol(1)", "End Column 1"},   {"TextCol(2)", "End Column 2"},
        {"HScrollCol(1)", "End Column 1 scroll bar"}, {"HScrollCol(2)", "End Column 2 scroll bar"},
        {"FrameCol(1)", "Marker 1"},      {"FrameCol(2)", "Marker 2"},
        {"MSFlexGrid1", "Records"}};
    for (const auto& [objectName, accessible] : names) {
        QWidget* control = f.Control<QWidget>(objectName);
        QVERIFY2(control, objectName);
        QCOMPARE(control->accessibleName(), QString::fromLatin1(accessible));
    }
    // Buttons with a caption are read out by it, so they need no separate name.
    QCOMPARE(f.Control<QPushButton>("ComFillGrid")->text(), QStringLiteral("Fill Grid"));
    QCOMPARE(f.Control<QPushButton>("Com_Calculate")->text(), QStringLiteral("Calculate"));
}

// Tab in the report box or the ruler went into its lines as a tab, which
// moves every column after it: Tab moves on through the window, Shift+Tab
// back, and the report's lines stay as they were.
void FormKorvaneTest::tabGoesRoundTheControlsAndLeavesTheReport()
{
    WindowFixture f(SettingsBytes(15, 35));
    const QString report = f.WriteFile(QStringLiteral("report.txt"), "-1.000 > 0.000   45.0\r\n");
    f.dialogs.opens = {report};
    f.Click("ComOpen");
    const QString ruler = f.Control<korvane::MultiLineTextBox>("TextRuler")->toPlainText();
    // The expected way round, starting at the grid. The two columns mirror each other: box before
    // scroll bar for column 1, scroll bar before box for column 2.
    const QStringList order = {QStringLiteral("MSFlexGrid1"),   QStringLiteral("TextEdit"),
                               QStringLiteral("TextCol(1)"),    QStringLiteral("HScrollCol(1)"),
                               QStringLiteral("HScrollCol(2)"), QStringLiteral("TextCol(2)"),
                               QStringLiteral("TextRuler"),     QStringLiteral("ComFillGrid"),
                               QStringLiteral("ComSuggest"),    QStringLiteral("ComOpen"),
                               QStringLiteral("ComSaveSettings"), QStringLiteral("Com_Calculate"),
                               QStringLiteral("ComExport")};
    f.window->activateWindow();
    // Keys reach a focused control only in an active window; without the wait focusWidget() could
    // be null.
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    f.Grid()->setFocus(Qt::OtherFocusReason);
    QStringList forwards, backwards;
    for (int i = 0; i < order.size(); ++i) {
        // The name is taken before the key here, so the list begins with the grid, and the 13th
        // Tab has to lead back to it.
        forwards << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(forwards, order);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.front());
    for (int i = 0; i < order.size(); ++i) {
        // Here the key comes first. The first Shift+Tab goes from the grid to ComExport, and
        // putting each name in front turns the way back into the same order as above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backwards.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(backwards, order);
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("-1.000 > 0.000   45.0\r\n"));
    QCOMPARE(f.Control<korvane::MultiLineTextBox>("TextRuler")->toPlainText(), ruler);
}

void FormKorvaneTest::textThatMustLineUpHasEqualAdvances()
{
    const auto equalAdvances = [](const QFont& font) {
        // Compares each character with the 0, the blank and the ">" included, as one wider
        // character would shift what stands after it out of its column.
        const QFontMetricsF metrics(font);
        const QString sample = QStringLiteral("0123456789 >.-abcxyzABCXYZ");
        for (const QChar c : sample)
            if (metrics.horizontalAdvance(c) != metrics.horizontalAdvance(QLatin1Char('0')))
                return false;
        return true;
    };
    WindowFixture f(SettingsBytes(5, 8));
    for (const char* control : {"TextRuler", "TextEdit", "MSFlexGrid1"})
        QVERIFY2(equalAdvances(f.Control<QWidget>(control)->font()), control);

    // The font built into the program, for systems without a fixed one.
    const QFont shipped = korvane::ShippedFixedPitchFont(9);
    // QFontInfo tells which font is really in use, so a substitute for a font that did not load
    // would be noticed here.
    QCOMPARE(QFontInfo(shipped).family(), QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(equalAdvances(shipped));
    // The counter-check: the test for equal advances must also be able to say no.
    QVERIFY(!korvane::HasEqualAdvances(QFont(QStringLiteral("DejaVu Sans"), 9)));
}

// Never below 8 points, and never under the column box beside it, with
// the dialog font Windows gives (8 points) and a larger one.
void FormKorvaneTest::theColumnLabelsAreReadableBesideTheirBoxes()
{
    const QFont before = QApplication::font();
    for (const double points : {8.0, 11.0}) {
        QFont font = before;
        font.setPointSizeF(points);
        // Set before the window is made, so that its controls are built and placed with this font.
        QApplication::setFont(font);
        WindowFixture f(SettingsBytes(5, 8));
        for (const auto& [label, box] : {std::pair{"Label1", "TextCol(1)"}, std::pair{"Label2", "TextCol(2)"}}) {
            const auto* shown = f.Control<QLabel>(label);
            QVERIFY2(shown->font().pointSizeF() >= 8.0, label);
            const int advance = QFontMetrics(shown->font()).horizontalAdvance(shown->text());
            // A text wider than its label would be cut off at the edge.
            QVERIFY2(advance <= shown->width(), label);
            QVERIFY2(shown->x() + advance < f.Control<QWidget>(box)->x(), label);
        }
    }
    QApplication::setFont(before);
}

void FormKorvaneTest::failuresEndInTheCommandsMessage()
{
    // A report far larger than the largest allocation allowed.
    std::string report;
    // 20,000 lines of 39 bytes make 780,000 bytes, about twelve times the 65,536 that a single
    // allocation may have below.
    for (int i = 0; i < 20000; ++i)
        report += "  -1.000 >   0.000      45.0     12.3\r\n";
    WindowFixture f(SettingsBytes(19, 29));
    const QString path = f.WriteFile(QStringLiteral("big.txt"), QByteArray::fromStdString(report));

    f.dialogs.opens = {path};
    {
        // The limit holds until the end of the block, so only the command runs under it.
        const LimitAllocations outOfMemory(64 * 1024);
        f.Click("ComOpen");
    }
    QCOMPARE(f.dialogs.messages, QStringList{"There is an error opening the file"});
    // An empty document still has one line, so 1 means that no part of the report was left in the
    // box.
    QCOMPARE(f.TextEdit()->document()->lineCount(), 1);

    // The failed attempt has used up its answer, so the dialog needs a new one.
    f.dialogs.opens = {path};
    f.Click("ComOpen");
    {
        const LimitAllocations outOfMemory(64 * 1024);
        f.Click("ComFillGrid");
    }
    QCOMPARE(f.dialogs.messages.last(), QStringLiteral("Fill Grid could not list the records."));
    QCOMPARE(f.dialogs.details.last(), QStringLiteral("not enough memory"));
    // Only the header: a list broken off half-way must not be left for Calculate to work on.
    QCOMPARE(f.Grid()->Rows(), 1);

    f.Click("ComFillGrid");
    QCOMPARE(f.Grid()->Rows(), 20001);
    {
        const LimitAllocations outOfMemory(64 * 1024);
        f.ClickCalculate();
    }
    // Calculate has no message of its own for lack of memory; it gives the same one as for an
    // empty grid.
    QCOMPARE(f.dialogs.messages.last(), QStringLiteral("No valid data in Grid !"));
    // One message for each of the three failed commands; the two that worked in between added
    // none.
    QCOMPARE(f.dialogs.messages.size(), 3);
    QCOMPARE(f.Calculation(), nullptr);

    // The program goes on: the same commands work once memory is back.
    f.ClickCalculate();
    // The records outlived the failed attempt, so Calculate works without another Fill Grid.
    QVERIFY(f.Calculation());
    QCOMPARE(f.dialogs.messages.size(), 3);
}

// Makes the QApplication the widgets need and runs the slots. The .moc file included after it
// holds the meta-object code of a class declared in a .cpp file, so it has to follow the class.
QTEST_MAIN(FormKorvaneTest)
#include "form_korvane_test.moc"

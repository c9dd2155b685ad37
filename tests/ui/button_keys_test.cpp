// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "button_keys.h"

class ButtonKeysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { korvane::PressFocusedButtonsOnEnter(); }
    void enterPressesTheFocusedButton();
};

// In a window, Enter and the keypad's Enter press the focused button once,
// and only it; a disabled one and Shift+Enter press nothing. In a dialog
// Enter is the dialog's own: the focused button is pressed once, not twice.
void ButtonKeysTest::enterPressesTheFocusedButton()
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* first = new QPushButton(QStringLiteral("Calculate"), &window);
    auto* second = new QPushButton(QStringLiteral("Export"), &window);
    row->addWidget(first);
    row->addWidget(second);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy firstPressed(first, &QPushButton::clicked), secondPressed(second, &QPushButton::clicked);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    QTRY_COMPARE(secondPressed.count(), 1);
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(secondPressed.count(), 2);
    QTest::keyClick(second, Qt::Key_Return, Qt::ShiftModifier);
    second->setEnabled(false);
    QTest::keyClick(second, Qt::Key_Return);
    QTest::qWait(300);
    QCOMPARE(secondPressed.count(), 2);
    QCOMPARE(firstPressed.count(), 0);

    QDialog dialog;
    auto* buttons = new QHBoxLayout(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* other = new QPushButton(QStringLiteral("Other"), &dialog);
    buttons->addWidget(ok);
    buttons->addWidget(other);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy otherPressed(other, &QPushButton::clicked);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    QTRY_COMPARE(otherPressed.count(), 1);
    QTest::qWait(300);
    QCOMPARE(otherPressed.count(), 1);
}

QTEST_MAIN(ButtonKeysTest)
#include "button_keys_test.moc"

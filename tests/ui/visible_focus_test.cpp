// SPDX-License-Identifier: GPL-3.0-or-later
// The focus shows wherever it is, however it came there: a combo box
// focused as a dialog opens, a grid whose selected cell looked the same
// with the focus and without, a scroll bar reached by Tab.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

#include "grid.h"
#include "visible_focus.h"

class VisibleFocusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { korvane::ShowTheFocusEverywhere(); }
    void aSelectionWithoutTheFocusIsPaler();
    void theFocusedControlLooksOtherwise_data();
    void theFocusedControlLooksOtherwise();
};

void VisibleFocusTest::aSelectionWithoutTheFocusIsPaler()
{
    const QPalette palette = QApplication::palette();
    QVERIFY(palette.color(QPalette::Inactive, QPalette::Highlight)
            != palette.color(QPalette::Active, QPalette::Highlight));
    QVERIFY(palette.color(QPalette::Inactive, QPalette::Highlight) != palette.color(QPalette::Inactive, QPalette::Base));
}

using MakeControl = std::function<QWidget*(QWidget* parent)>;

void VisibleFocusTest::theFocusedControlLooksOtherwise_data()
{
    QTest::addColumn<MakeControl>("make");
    // The style drew a combo box's focus only after a Tab in its window.
    QTest::newRow("combo box") << MakeControl([](QWidget* parent) {
        auto* combo = new QComboBox(parent);
        combo->addItems({QStringLiteral("m"), QStringLiteral("ft")});
        return combo;
    });
    // The selected cell was the same blue in a grid with the focus and without.
    QTest::newRow("grid's selected cell") << MakeControl([](QWidget* parent) {
        auto* grid = new korvane::Grid(parent);
        grid->SetCols(2);
        grid->SetRows(3);
        grid->SetTextMatrix(1, 1, u"12.5");
        grid->setCurrentIndex(grid->model()->index(1, 1));
        return grid;
    });
    // A scroll bar reached by Tab showed nothing of it.
    QTest::newRow("scroll bar") << MakeControl([](QWidget* parent) {
        auto* bar = new QScrollBar(Qt::Horizontal, parent);
        bar->setFocusPolicy(Qt::TabFocus);
        return bar;
    });
}

void VisibleFocusTest::theFocusedControlLooksOtherwise()
{
    QFETCH(MakeControl, make);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QWidget* control = make(&window);
    auto* other = new QLineEdit(&window);
    column->addWidget(control);
    column->addWidget(other);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Given the focus as an opening window gives it, not by a key.
    control->setFocus(Qt::OtherFocusReason);
    QVERIFY(control->hasFocus());
    const QImage focused = control->grab().toImage();
    other->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = control->grab().toImage();
    if (auto* grid = qobject_cast<korvane::Grid*>(control)) {
        // Beside the text and clear of the cell's focus frame.
        const QRect rect = grid->visualRect(grid->currentIndex());
        const QPoint cell = QPoint(rect.right() - 6, rect.center().y()) + grid->viewport()->pos();
        // Visibly paler: a shade or two apart is not seen.
        QVERIFY(unfocused.pixelColor(cell).lightness() - focused.pixelColor(cell).lightness() > 40);
    } else {
        QVERIFY(focused != unfocused);
    }
}

QTEST_MAIN(VisibleFocusTest)
#include "visible_focus_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <algorithm>

#include "first_size.h"
#include "long_work.h"
#include "text_conversion.h"
#include "twips.h"

namespace korvane {

QRect KeptOnScreen(const QRect& frame, const QRect& available, const QSize& least)
{
    QRect kept(frame.topLeft(), frame.size().boundedTo(available.size()).expandedTo(least));
    kept.moveRight(std::min(kept.right(), available.right()));
    kept.moveBottom(std::min(kept.bottom(), available.bottom()));
    kept.moveLeft(std::max(kept.left(), available.left()));
    kept.moveTop(std::max(kept.top(), available.top()));
    return kept;
}

FormCollection::~FormCollection()
{
    // Each deletion forgets its form, and may take forms of its own along.
    while (!made_.empty())
        delete made_.back();
}

void FormCollection::Remove(Form* form) { forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end()); }

void FormCollection::Forget(Form* form)
{
    Remove(form);
    made_.erase(std::remove(made_.begin(), made_.end(), form), made_.end());
}

void FormCollection::WorkEnded()
{
    if (--work_ > 0)
        return;
    for (Form* form : forms_) {
        if (!form->activationPending_)
            continue;
        form->activationPending_ = false;
        QTimer::singleShot(0, form, [form] {
            if (form->isActiveWindow())
                form->RunActivate();
        });
    }
}

Form::Form(FormCollection& forms, int clientWidthTwips, int clientHeightTwips) : forms_(forms)
{
    setAttribute(Qt::WA_DeleteOnClose);
    designSize_ = QSize(TwipsToPixels(clientWidthTwips), TwipsToPixels(clientHeightTwips));
    resize(designSize_);
    // No focus at all, between two windows or while another program has
    // it, does not count.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (!focus)
            return;
        focusBefore_ = focusNow_;
        focusNow_ = focus;
    });
}

namespace {

QSettings Placements(const QString& folder)
{
    return QSettings(folder + QStringLiteral("/windows.ini"), QSettings::IniFormat);
}

}  // namespace

Form::~Form() { forms_.Forget(this); }

std::u16string Form::Caption() const { return ToText(windowTitle()); }

void Form::SetCaption(std::u16string_view caption) { setWindowTitle(ToQString(caption)); }

void Form::Show()
{
    if (!loaded_) {
        loaded_ = true;
        forms_.Add(this);
        Form_Load();
        if (!placementKey_.isEmpty() && !placementFolder_.isEmpty())
            restoreGeometry(Placements(placementFolder_).value(placementKey_).toByteArray());
    }
    if (unloaded_)
        return;
    // A window being opened comes up on top; one already open is brought there.
    if (isVisible())
        raise();
    show();
    KeepOnScreen();
    activateWindow();
}

void Form::ResizeOnScreen(const QSize& size)
{
    resize(size);
    KeepOnScreen();
}

void Form::SetLeastSize(const QSize& least)
{
    leastSize_ = least;
    FitLeastToScreen();
}

QMargins Form::FrameEdges() const
{
    const QRect frame = frameGeometry();
    return QMargins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                    frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
}

void Form::FitLeastToScreen()
{
    if (!leastSize_)
        return;
    // A form taken to another screen may be as small as that one needs,
    // and no smaller; told so while it moves, once the move is done.
    if (!followsScreen_ && windowHandle()) {
        followsScreen_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &Form::FitLeastToScreen, Qt::QueuedConnection);
    }
    const QScreen* on = screen();
    const QSize room = on ? on->availableGeometry().size().shrunkBy(FrameEdges()) : designSize_;
    setMinimumSize(FirstSize(designSize_, *leastSize_, room));
}

void Form::KeepOnScreen()
{
    const QScreen* on = screen();
    if (!on)
        return;
    FitLeastToScreen();
    const QRect frame = frameGeometry();
    const QMargins edges = FrameEdges();
    const QRect kept = KeptOnScreen(frame, on->availableGeometry(), minimumSize().grownBy(edges));
    if (kept != frame)
        setGeometry(kept.marginsRemoved(edges));
}

void Form::Unload() { close(); }

bool Form::event(QEvent* event)
{
    // A message shown from the activate handler hands activation back when
    // it closes; that must not start the handler again inside itself.
    // One made active while a long command runs is activated once it ends.
    if (event->type() == QEvent::WindowActivate && loaded_ && !activating_ && !unloaded_) {
        if (forms_.WorkRunning())
            activationPending_ = true;
        else if (!BackFromOwnProgress())
            RunActivate();
    }
    return QWidget::event(event);
}

void Form::RunActivate()
{
    if (activating_ || unloaded_)
        return;
    activating_ = true;
    Form_Activate();
    activating_ = false;
}

bool Form::BackFromOwnProgress() const
{
    // The focus change may be told before or after the activation.
    const QWindow* from = focusNow_ == windowHandle() ? focusBefore_.data() : focusNow_.data();
    return from && from->transientParent() == windowHandle() && from->property(kLongWorkProgress).toBool();
}

Form::DeletionHold::~DeletionHold()
{
    if (--form_.deletionHolds_ == 0 && form_.deleteOnRelease_)
        form_.deleteLater();
}

void Form::closeEvent(QCloseEvent* event)
{
    if (deletionHolds_ > 0 && testAttribute(Qt::WA_DeleteOnClose)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        deleteOnRelease_ = true;
    }
    if (!unloaded_) {
        unloaded_ = true;
        if (!placementKey_.isEmpty() && !placementFolder_.isEmpty())
            Placements(placementFolder_).setValue(placementKey_, saveGeometry());
        Form_Unload();
        forms_.Remove(this);
    }
    event->accept();
}

}  // namespace korvane

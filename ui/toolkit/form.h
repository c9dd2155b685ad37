// SPDX-License-Identifier: GPL-3.0-or-later
// A window of the program. Show loads it first when needed (Form_Load
// runs once per opening, before it is visible); Form_Activate runs every
// time it becomes the active window; Form_Unload runs when it is closed,
// which is never cancelled. Every open form is listed in its
// FormCollection in load order. A form may remember its size and place
// between runs, in a folder it is given: the user's configuration folder.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <string>
#include <vector>

namespace korvane {

class Form;

// Where a window whose frame is `frame` goes to stay within `available`,
// the screen less its panels: no larger than it, though never smaller
// than `least`, and moved up and left as far as its bottom and right
// edges need, never past the top and left ones.
QRect KeptOnScreen(const QRect& frame, const QRect& available, const QSize& least);

class FormCollection {
public:
    FormCollection() = default;
    // Forms still there, open or closed and not deleted yet, go with the
    // collection: none may outlive the list it removes itself from.
    ~FormCollection();
    FormCollection(const FormCollection&) = delete;
    FormCollection& operator=(const FormCollection&) = delete;

    int Count() const { return static_cast<int>(forms_.size()); }
    Form* At(int index) const { return forms_.at(static_cast<std::size_t>(index)); }
    // A long command is running in one of the forms.
    bool WorkRunning() const { return work_ > 0; }

private:
    friend class Form;
    friend class LongWork;
    void Add(Form* form)
    {
        forms_.push_back(form);
        made_.push_back(form);
    }
    // Closed: no longer open, though maybe not deleted yet.
    void Remove(Form* form);
    // Deleted.
    void Forget(Form* form);
    void WorkStarted() { ++work_; }
    // Forms made active while the work ran are activated now.
    void WorkEnded();

    std::vector<Form*> forms_;  // the open ones, in load order
    std::vector<Form*> made_;   // every form not yet deleted
    int work_ = 0;
};

class Form : public QWidget {
    Q_OBJECT
public:
    Form(FormCollection& forms, int clientWidthTwips, int clientHeightTwips);
    ~Form() override;

    std::u16string Caption() const;
    void SetCaption(std::u16string_view caption);

    // Loads the form when it is not loaded, shows it modeless without
    // owner, kept on its screen, and makes it the active window.
    void Show();
    // Resizes the form to `size`, kept on its screen as when it is shown.
    void ResizeOnScreen(const QSize& size);
    // Closes the form; it is deleted once closed.
    void Unload();
    // The form has been closed (it may not be deleted yet).
    bool Closed() const { return unloaded_; }

    // Held while a command of the form lets the event loop run: a form
    // closed meanwhile is deleted only once the hold ends, not under the
    // command still working on it.
    class DeletionHold {
    public:
        explicit DeletionHold(Form& form) : form_(form) { ++form_.deletionHolds_; }
        ~DeletionHold();
        DeletionHold(const DeletionHold&) = delete;
        DeletionHold& operator=(const DeletionHold&) = delete;

    private:
        Form& form_;
    };

    FormCollection& Forms() const { return forms_; }

    // The client size the form was designed for, in pixels.
    QSize DesignSize() const { return designSize_; }
    // Where its screen leaves less room than its design size, the form may
    // be made smaller, down to the client size `least`; on a screen that
    // holds its design size it is never smaller than that.
    void SetLeastSize(const QSize& least);
    // Size and place are kept under `key` in windows.ini in `folder` when
    // the form closes and taken up again the next time it is shown; not at
    // all without a folder.
    void RememberPlacement(const QString& key, const QString& folder)
    {
        placementKey_ = key;
        placementFolder_ = folder;
    }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload() {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class FormCollection;
    void RunActivate();
    void KeepOnScreen();
    // The widths of the frame's edges around the client area.
    QMargins FrameEdges() const;
    // The form's minimum size for the room its screen leaves.
    void FitLeastToScreen();
    // The form gets the focus back from the progress window of its own
    // command: that is no new activation.
    bool BackFromOwnProgress() const;

    FormCollection& forms_;
    QSize designSize_;
    std::optional<QSize> leastSize_;
    bool followsScreen_ = false;
    QString placementKey_;
    QString placementFolder_;
    bool loaded_ = false;
    bool activating_ = false;
    bool activationPending_ = false;  // made active while a long command ran
    QPointer<QWindow> focusNow_, focusBefore_;
    bool unloaded_ = false;
    int deletionHolds_ = 0;
    bool deleteOnRelease_ = false;
};

}  // namespace korvane

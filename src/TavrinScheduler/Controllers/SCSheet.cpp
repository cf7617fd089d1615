/*
 * Shows a question or warning as a message box on the caller's window and passes the clicked
 * button's return code to a callback once the box closes. While an SCScopedSheetAnswers object
 * lives, SCBeginSheet shows nothing: it records each request and answers it from that object's
 * queue of return codes, later, through the event loop. Scoped answers nest: each remembers the
 * one it replaced and puts it back when it ends. SCOpenSheet finds the message box currently shown
 * on a window.
 */
#include "SCSheet.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// The innermost live SCScopedSheetAnswers, or null when sheets are shown for real.
SCScopedSheetAnswers* gAnswers = nullptr;

// The desktop's own icon where its icon theme has one, Qt's otherwise.
void setIcon(QMessageBox* box, bool question) {
    const QString name =
        question ? QStringLiteral("dialog-question") : QStringLiteral("dialog-warning");
    if (QIcon::hasThemeIcon(name)) {
        // The theme icon is drawn at the size the style gives message-box icons, so it matches the
        // built-in ones.
        const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        box->setIconPixmap(QIcon::fromTheme(name).pixmap(size, box->devicePixelRatioF()));
    } else {
        box->setIcon(question ? QMessageBox::Question : QMessageBox::Warning);
    }
}

// A message box sizes its texts by their own width alone, which folds a long message into a
// tall narrow column: the texts get a readable measure (in characters, so it follows the font).
void setReadableWidth(QMessageBox* box) {
    // Example: an average character width of 7 pixels gives the wrapping labels at least 364
    // pixels. Labels that do not wrap, such as the icon's, keep their size.
    const int width = box->fontMetrics().averageCharWidth() * 52;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->wordWrap()) {
            label->setMinimumWidth(width);
        }
    }
}

} // namespace

SCScopedSheetAnswers::SCScopedSheetAnswers(std::vector<int> returnCodes)
    : mReturnCodes(returnCodes.begin(), returnCodes.end()), mPrevious(gAnswers) {
    gAnswers = this;
}

SCScopedSheetAnswers::~SCScopedSheetAnswers() {
    // Scoped answers must end in the reverse order of their creation, or a stale pointer becomes
    // current again.
    gAnswers = mPrevious;
}

// The titles of the sheets asked so far, in the order they were asked.
std::vector<QString> SCScopedSheetAnswers::titles() const {
    std::vector<QString> titles;
    for (const SCSheetRequest& request : mAsked) {
        titles.push_back(request.title);
    }
    return titles;
}

void SCBeginSheet(QWidget* window, const SCSheetRequest& request,
                  std::function<void(int returnCode)> didEnd) {
    // A sheet belongs to the top-level window of the given widget, so a sheet begun from a button
    // sits on that button's window.
    QWidget* owner = window ? window->window() : nullptr;
    if (gAnswers) {
        gAnswers->mAsked.push_back(request);
        int returnCode = kSCSheetDefaultReturn;
        // Once the queued codes run out, every sheet gets the default return. Example: with
        // answers {alternate}, the first of two sheets gets alternate and the second gets default.
        if (!gAnswers->mReturnCodes.empty()) {
            returnCode = gAnswers->mReturnCodes.front();
            gAnswers->mReturnCodes.pop_front();
        }
        // The answer comes later, as the user's would: the caller finishes what it began first.
        QPointer<QWidget> guard(owner);
        const bool hadOwner = owner != nullptr;
        QTimer::singleShot(0, qApp, [guard, hadOwner, didEnd, returnCode] {
            if (didEnd && (!hadOwner || guard)) {
                didEnd(returnCode);
            }
        });
        return;
    }

    // WA_DeleteOnClose makes the box delete itself once it is closed, so no caller owns it.
    auto* box = new QMessageBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A sheet that offers a choice asks; one with a single button tells.
    setIcon(box, !request.alternateButton.isEmpty());
    box->setWindowTitle(request.title);
    box->setText(request.title);
    box->setInformativeText(request.message);
    setReadableWidth(box);
    // Any close that is not a click on the alternate or other button gives kSCSheetDefaultReturn,
    // including a close with no button clicked.
    QPushButton* defaultButton = box->addButton(request.defaultButton, QMessageBox::AcceptRole);
    QPushButton* alternateButton =
        request.alternateButton.isEmpty()
            ? nullptr
            : box->addButton(request.alternateButton, QMessageBox::DestructiveRole);
    QPushButton* otherButton = request.otherButton.isEmpty()
                                   ? nullptr
                                   : box->addButton(request.otherButton, QMessageBox::RejectRole);
    box->setDefaultButton(defaultButton);
    // Escape picks the other button when there is one, else the default one; it never reaches the
    // destructive alternate button.
    box->setEscapeButton(otherButton ? otherButton : defaultButton);
    // With an owner only that window is blocked; without one the whole application is.
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, alternateButton, otherButton, didEnd] {
        const QAbstractButton* clicked = box->clickedButton();
        const int returnCode = clicked && clicked == alternateButton ? kSCSheetAlternateReturn
                               : clicked && clicked == otherButton   ? kSCSheetOtherReturn
                                                                     : kSCSheetDefaultReturn;
        if (didEnd) {
            didEnd(returnCode);
        }
    });
    // open() returns at once, and the answer arrives only through finished.
    box->open();
}

// Only visible message boxes that are direct children of the top-level window count, which is
// where SCBeginSheet puts them; the first one found is returned.
QMessageBox* SCOpenSheet(QWidget* window) {
    if (!window) {
        return nullptr;
    }
    const auto boxes = window->window()->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly);
    for (QMessageBox* box : boxes) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

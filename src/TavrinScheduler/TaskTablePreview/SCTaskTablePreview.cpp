/*
 * Builds a read-only window that shows the user's scheduled tasks in a sortable table, with a
 * one-line summary above it and the scheduler's time, weekday and date controls below. The table's
 * model comes from SCTaskDataSource, and the summary is recomputed whenever that model resets and
 * whenever the language changes. SCRunTaskTablePreview is the program entry: it parses the command
 * line, hands the shared preview options to SCPreviewCommandLine, clicks any requested column
 * titles, then either saves a picture of the window or runs the event loop.
 */
#include "SCTaskTablePreview.h"

#include "SCCalendarView.h"
#include "SCClockView.h"
#include "SCPreviewCommandLine.h"
#include "SCTableColumns.h"
#include "SCTaskDataSource.h"
#include "SCWeekView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Puts content at the top centre of a titled box; the stretch below keeps it at the top when the
// box grows taller than its content. The title is left empty here and is filled in by retranslate.
QGroupBox* group(const QString& title, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addStretch();
    return box;
}

} // namespace

SCTaskTablePreview::SCTaskTablePreview(QWidget* parent)
    : QWidget(parent), mSource(new SCTaskDataSource(SCTaskDataSource::Access::ReadOnly, this)),
      mTable(new QTableView(this)), mTitle(new QLabel(this)), mSummary(new QLabel(this)),
      mClock(new SCClockView(this)), mWeekView(new SCWeekView(this)),
      mCalendar(new SCCalendarView(this)) {
    // The data source is prepared before it is attached, so the table receives a model that is
    // ready to use.
    mSource->awakeFromNib();
    mSource->attachToTable(mTable);
    mTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mTable->setShowGrid(false);
    mTable->setAlternatingRowColors(true);
    mTable->setWordWrap(false);
    mTable->verticalHeader()->hide();
    // Rows are the font's height plus 8 pixels, so the row height follows the font.
    mTable->verticalHeader()->setDefaultSectionSize(mTable->fontMetrics().height() + 8);
    QHeaderView* header = mTable->horizontalHeader();
    header->setHighlightSections(false);
    // The check-box, frequency and next-launch columns size to their contents, and the two name
    // columns start at 190 and 250 pixels but can be resized by the user; the last column takes
    // whatever width is left.
    header->setSectionResizeMode(kSCEnabledColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kSCNameColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(kSCTaskNameColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(kSCFrequencyColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kSCNextLaunchColumn, QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    header->resizeSection(kSCNameColumn, 190);
    header->resizeSection(kSCTaskNameColumn, 250);

    QFont titleFont = mTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setBold(true);
    mTitle->setFont(titleFont);
    mSummary->setForegroundRole(QPalette::PlaceholderText);

    // The clock starts at 14:30.
    mClock->setHour(14);
    mClock->setMin(30);

    auto* timeAndDay = new QVBoxLayout;
    timeAndDay->setSpacing(12);
    mTimeBox = group(QString(), mClock, this);
    mWeekdayBox = group(QString(), mWeekView, this);
    timeAndDay->addWidget(mTimeBox);
    // Only the weekday box and the date box get a stretch factor of 1, so they take the extra
    // space and the time box stays at its natural height.
    timeAndDay->addWidget(mWeekdayBox, 1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    controls->addLayout(timeAndDay);
    mDateBox = group(QString(), mCalendar, this);
    controls->addWidget(mDateBox, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(mTitle);
    layout->addWidget(mSummary);
    layout->addWidget(mTable, 1);
    layout->addSpacing(6);
    layout->addLayout(controls);

    // A model reset is the only signal that refreshes the summary, so row changes that do not
    // reset the model leave its counts unchanged.
    connect(mSource, &QAbstractItemModel::modelReset, this, &SCTaskTablePreview::updateSummary);
    // This must come after the three group boxes are created, because retranslate sets their
    // titles.
    retranslate();
    mTable->setFocus();
    resize(1040, 600);
}

SCTaskTablePreview::~SCTaskTablePreview() = default;

void SCTaskTablePreview::changeEvent(QEvent* event) {
    // Titles and the summary are written again in the new language before the base class handles
    // the event.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SCTaskTablePreview::retranslate() {
    setWindowTitle(tr("Scheduled Tasks"));
    mTitle->setText(tr("Scheduled Tasks"));
    mTimeBox->setTitle(tr("Time"));
    mWeekdayBox->setTitle(tr("Weekday"));
    mDateBox->setTitle(tr("Date"));
    updateSummary();
}

// Tasks are counted as switched on by reading the check state of the enabled column in every row.
// For example, three rows with two checked give "3 tasks, 2 of them switched on."
void SCTaskTablePreview::updateSummary() {
    // A null crontab array means the crontab could not be read, which is different from an empty
    // table.
    if (!mSource->cronArray()) {
        mSummary->setText(tr("Your crontab could not be read, so no tasks are shown."));
        return;
    }
    const int tasks = mSource->rowCount();
    int enabled = 0;
    for (int row = 0; row < tasks; ++row) {
        if (mSource->index(row, kSCEnabledColumn).data(Qt::CheckStateRole) == Qt::Checked) {
            ++enabled;
        }
    }
    if (tasks == 0) {
        mSummary->setText(tr("You have no scheduled tasks."));
    } else if (tasks == 1) {
        // With a single task, only the wording changes with its state; no count is shown.
        mSummary->setText(enabled == 1 ? tr("One task, switched on.")
                                       : tr("One task, switched off."));
    } else {
        mSummary->setText(
            tr("%1 tasks, %2 of them switched on. Click a column title to sort by it.")
                .arg(tasks)
                .arg(enabled));
    }
}

// Exit codes are 2 for invalid options or an unknown column name, 0 when the screenshot was saved,
// 1 when it was not, and otherwise whatever the event loop returns.
int SCRunTaskTablePreview(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TaskTablePreview"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "SCTaskTablePreview", "Shows your scheduled tasks and the scheduler's controls."));
    parser.addHelpOption();
    SCPreviewCommandLine preview(
        QCoreApplication::translate("SCTaskTablePreview", "Draws the window in this style."));
    const QCommandLineOption sort(
        QStringLiteral("sort"),
        QCoreApplication::translate("SCTaskTablePreview",
                                    "Clicks the title of this column (may be repeated)."),
        QStringLiteral("column"));
    parser.addOptions(
        {preview.screenshot(), preview.today(), sort, preview.language(), preview.style()});
    parser.process(app);

    QTextStream err(stderr);
    // When the preview options cannot be applied, the program stops before any window is built.
    if (!preview.apply(parser, QTime(10, 30), err)) {
        return 2;
    }

    SCTaskTablePreview window;
    // Each --sort value is matched exactly against the column identifiers, and the matching column
    // titles are clicked in the order given on the command line. If a name matches no column, the
    // program stops with code 2 and opens no window.
    for (const QString& column : parser.values(sort)) {
        int index = -1;
        // The loop does not stop at the first match, so if identifiers repeat, the last matching
        // index is used.
        for (int i = 0; i < kSCColumnCount; ++i) {
            if (column == QLatin1String(kSCColumnIdentifiers[i])) {
                index = i;
            }
        }
        if (index < 0) {
            err << QCoreApplication::translate("SCTaskTablePreview", "No column is called %1.")
                       .arg(column)
                << Qt::endl;
            return 2;
        }
        // A click is simulated through the data source, the same way a click on the column title
        // would reach it.
        window.dataSource()->tableViewDidClickTableColumn(window.table(), index);
    }
    window.show();

    if (parser.isSet(preview.screenshot())) {
        // Keep the pointer off the window, so that nothing shows as hovered.
        QCursor::setPos(window.screen()->geometry().bottomRight());
        QApplication::processEvents(); // let the layouts settle first
        // The picture is taken after the window is shown and pending events have been processed,
        // and the program exits without entering the event loop.
        return SCPreviewCommandLine::savePicture(&window, parser.value(preview.screenshot()), err)
                   ? 0
                   : 1;
    }
    return app.exec();
}

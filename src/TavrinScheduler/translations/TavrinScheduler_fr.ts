<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CustorixWindow</name>
    <message>
        <source>Takes a snapshot of your protected files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name for this task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this day of every month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this day of every week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs every day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this date every year.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DefragWindow</name>
    <message>
        <source>Defragments the files on your disks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name for this task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this day of every month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this day of every week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs every day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this date every year.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>All Products</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annually</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ombrix Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custorix Snapshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Product Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defragment Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virus Definitions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custorix Daily Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily Defragmentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Virus Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Scheduled Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This will delete ALL tasks you have created.  Are you sure you want to reset to defaults?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>New…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule a new task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the selected task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reset Scheduled Tasks…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Tavrin Scheduler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewTaskSheet</name>
    <message>
        <source>New Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What would you like to schedule?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OmbrixWindow</name>
    <message>
        <source>Scans a disk, folder or file for viruses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name for this task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan target:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop a disk, folder or file here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk, folder or file to scan. Drag it here from the file manager, type its path, or click Choose.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this day of every month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this day of every week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs every day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this date every year.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenovixWindow</name>
    <message>
        <source>Looks for updates of a Tavrin product.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name for this task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Product:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this day of every month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this day of every week.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs every day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task runs on this date every year.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCApplication</name>
    <message>
        <source>Tavrin Scheduler is already running, but it did not answer (error %1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCCalendarView</name>
    <message>
        <source>Click a day to start your event.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These days are currently disabled because you cannot schedule events in the past.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These days are currently disabled because you cannot schedule events more than one year in the future.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to go back a month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This button is currently disabled because you cannot schedule events in the past.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to go forward a month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This button is currently disabled because you cannot schedule events more than one year in the future.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCClockView</name>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step the selected cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to switch between AM and PM.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PM</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCControlsPreview</name>
    <message>
        <source>Controls Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12-hour clock:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24-hour clock:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day of the month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the scheduler&apos;s own controls.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draws the controls in this style.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also saves a picture of each control into this folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCHourFormatter</name>
    <message>
        <source>Couldn&apos;t convert to correct Hour.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCMainWindowController</name>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule a task:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Ombrix Scan Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to schedule an Ombrix scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Product Update Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to schedule a Tavrin product update.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Custorix Snapshot Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to schedule a Custorix Snapshot task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Defragmentation Task…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to schedule volume defragmentation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Tavrin Scheduler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavrin Scheduler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedules scans, updates, snapshots and defragmentation of the Tavrin products. Your tasks are kept in your crontab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete this task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your crontab could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The change is shown here but is not in your crontab yet (%1). It is written with your next change, or when you quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Editing in Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Without Saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to quit without saving?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCMinuteFormatter</name>
    <message>
        <source>Couldn&apos;t convert to correct Hour.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCOmbrixWindowController</name>
    <message>
        <source>Select a scan target:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Scan Selection made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must select something to scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scan target&apos;s path is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scan target cannot be scheduled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a disk, folder or file with a shorter path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its path contains a character that cannot be stored safely in the crontab: a double quote, a dollar sign, a backquote, a backslash, a percent sign or a control character. Choose another disk, folder or file, or rename it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scan target “%1” does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the task anyway? It scans nothing until a disk, folder or file is at that path, for example when the disk it is on is connected.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCPreviewCommandLine</name>
    <message>
        <source>Saves a picture of the window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes this date as today.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the texts in this language.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a date: %1 (expected yyyy-mm-dd).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save the picture %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCTaskDataSource</name>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the tasks that are switched on run at their time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to sort the tasks by this column; click again to reverse the order.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCTaskTablePreview</name>
    <message>
        <source>Scheduled Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your crontab could not be read, so no tasks are shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have no scheduled tasks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One task, switched on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One task, switched off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tasks, %2 of them switched on. Click a column title to sort by it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows your scheduled tasks and the scheduler&apos;s controls.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draws the window in this style.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clicks the title of this column (may be repeated).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No column is called %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCWeekView</name>
    <message>
        <source>Sun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SCWindowControllerBase</name>
    <message>
        <source>   Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on the current time setting, this task will begin tomorrow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on the current time setting, this task will begin today.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No name entered for the Task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must enter a task name to Save the task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task name is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shorten the task name to save the task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to Save this Task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the crontab command gave no reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your crontab could not be changed (%1). Your entries are still here: save again, or cancel to leave the task as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task could not be stored (error %1). Your entries are still here: change them and save again, or cancel to leave the task as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CustorixWindow</name>
    <message>
        <source>Takes a snapshot of your protected files.</source>
        <translation>Prend un instantané de vos fichiers protégés.</translation>
    </message>
    <message>
        <source>Task name:</source>
        <translation>Nom de la tâche&#xa0;:</translation>
    </message>
    <message>
        <source>A name for this task</source>
        <translation>Un nom pour cette tâche</translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation>Fréquence&#xa0;:</translation>
    </message>
    <message>
        <source>Day:</source>
        <translation>Jour&#xa0;:</translation>
    </message>
    <message>
        <source>The task runs on this day of every month.</source>
        <translation>La tâche s’exécute ce jour-là chaque mois.</translation>
    </message>
    <message>
        <source>The task runs on this day of every week.</source>
        <translation>La tâche s’exécute ce jour-là chaque semaine.</translation>
    </message>
    <message>
        <source>The task runs every day.</source>
        <translation>La tâche s’exécute tous les jours.</translation>
    </message>
    <message>
        <source>The task runs on this date every year.</source>
        <translation>La tâche s’exécute à cette date chaque année.</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Heure&#xa0;:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>How often the task runs.</source>
        <translation>À quelle fréquence la tâche s’exécute.</translation>
    </message>
    <message>
        <source>Closes the window without saving the task.</source>
        <translation>Ferme la fenêtre sans enregistrer la tâche.</translation>
    </message>
    <message>
        <source>Saves the task and closes the window.</source>
        <translation>Enregistre la tâche et ferme la fenêtre.</translation>
    </message>
</context>
<context>
    <name>DefragWindow</name>
    <message>
        <source>Defragments the files on your disks.</source>
        <translation>Défragmente les fichiers de vos disques.</translation>
    </message>
    <message>
        <source>Task name:</source>
        <translation>Nom de la tâche&#xa0;:</translation>
    </message>
    <message>
        <source>A name for this task</source>
        <translation>Un nom pour cette tâche</translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation>Fréquence&#xa0;:</translation>
    </message>
    <message>
        <source>Day:</source>
        <translation>Jour&#xa0;:</translation>
    </message>
    <message>
        <source>The task runs on this day of every month.</source>
        <translation>La tâche s’exécute ce jour-là chaque mois.</translation>
    </message>
    <message>
        <source>The task runs on this day of every week.</source>
        <translation>La tâche s’exécute ce jour-là chaque semaine.</translation>
    </message>
    <message>
        <source>The task runs every day.</source>
        <translation>La tâche s’exécute tous les jours.</translation>
    </message>
    <message>
        <source>The task runs on this date every year.</source>
        <translation>La tâche s’exécute à cette date chaque année.</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Heure&#xa0;:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>How often the task runs.</source>
        <translation>À quelle fréquence la tâche s’exécute.</translation>
    </message>
    <message>
        <source>Closes the window without saving the task.</source>
        <translation>Ferme la fenêtre sans enregistrer la tâche.</translation>
    </message>
    <message>
        <source>Saves the task and closes the window.</source>
        <translation>Enregistre la tâche et ferme la fenêtre.</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>All Products</source>
        <translation>Tous les produits</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Mensuelle</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Hebdomadaire</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Quotidienne</translation>
    </message>
    <message>
        <source>Annually</source>
        <translation>Annuelle</translation>
    </message>
    <message>
        <source>Ombrix Scan</source>
        <translation>Analyse Ombrix</translation>
    </message>
    <message>
        <source>Custorix Snapshot</source>
        <translation>Instantané Custorix</translation>
    </message>
    <message>
        <source>Product Update</source>
        <translation>Mise à jour des produits</translation>
    </message>
    <message>
        <source>Defragment Files</source>
        <translation>Défragmenter les fichiers</translation>
    </message>
    <message>
        <source>Virus Definitions</source>
        <translation>Définitions de virus</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Tout mettre à jour</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>Custorix Daily Update</source>
        <translation>Mise à jour quotidienne de Custorix</translation>
    </message>
    <message>
        <source>Daily Defragmentation</source>
        <translation>Défragmentation quotidienne</translation>
    </message>
    <message>
        <source>Update Virus Protection</source>
        <translation>Mettre à jour la protection antivirus</translation>
    </message>
    <message>
        <source>Reset Scheduled Tasks</source>
        <translation>Réinitialiser les tâches planifiées</translation>
    </message>
    <message>
        <source>Don&apos;t Reset</source>
        <translation>Ne pas réinitialiser</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>This will delete ALL tasks you have created.  Are you sure you want to reset to defaults?</source>
        <translation>Cela supprime TOUTES les tâches que vous avez créées.  Voulez-vous vraiment revenir aux tâches par défaut&#xa0;?</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>New…</source>
        <translation>Nouvelle…</translation>
    </message>
    <message>
        <source>Schedule a new task.</source>
        <translation>Planifier une nouvelle tâche.</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Change the selected task.</source>
        <translation>Modifier la tâche sélectionnée.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete the selected task.</source>
        <translation>Supprimer la tâche sélectionnée.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Task</source>
        <translation>&amp;Tâche</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <source>&amp;New Task…</source>
        <translation>&amp;Nouvelle tâche…</translation>
    </message>
    <message>
        <source>&amp;Edit Task…</source>
        <translation>&amp;Modifier la tâche…</translation>
    </message>
    <message>
        <source>&amp;Delete Task…</source>
        <translation>&amp;Supprimer la tâche…</translation>
    </message>
    <message>
        <source>&amp;Reset Scheduled Tasks…</source>
        <translation>&amp;Réinitialiser les tâches planifiées…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>&amp;Fermer la fenêtre</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;About Tavrin Scheduler</source>
        <translation>À &amp;propos de Tavrin Scheduler</translation>
    </message>
    <message>
        <source>Scheduled tasks</source>
        <translation>Tâches planifiées</translation>
    </message>
    <message>
        <source>Your scheduled tasks. Space switches the selected task on or off; Enter opens it for editing.</source>
        <translation>Vos tâches planifiées. Espace active ou désactive la tâche sélectionnée ; Entrée l’ouvre pour la modifier.</translation>
    </message>
</context>
<context>
    <name>NewTaskSheet</name>
    <message>
        <source>New Task</source>
        <translation>Nouvelle tâche</translation>
    </message>
    <message>
        <source>What would you like to schedule?</source>
        <translation>Que voulez-vous planifier&#xa0;?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Closes this sheet without making a task.</source>
        <translation>Ferme cette fenêtre sans créer de tâche.</translation>
    </message>
</context>
<context>
    <name>OmbrixWindow</name>
    <message>
        <source>Scans a disk, folder or file for viruses.</source>
        <translation>Recherche les virus dans un disque, un dossier ou un fichier.</translation>
    </message>
    <message>
        <source>Task name:</source>
        <translation>Nom de la tâche&#xa0;:</translation>
    </message>
    <message>
        <source>A name for this task</source>
        <translation>Un nom pour cette tâche</translation>
    </message>
    <message>
        <source>Scan target:</source>
        <translation>Cible de l’analyse&#xa0;:</translation>
    </message>
    <message>
        <source>Drop a disk, folder or file here</source>
        <translation>Déposez ici un disque, un dossier ou un fichier</translation>
    </message>
    <message>
        <source>The disk, folder or file to scan. Drag it here from the file manager, type its path, or click Choose.</source>
        <translation>Le disque, le dossier ou le fichier à analyser. Faites-le glisser ici depuis le gestionnaire de fichiers, saisissez son chemin ou cliquez sur Choisir.</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation>Fréquence&#xa0;:</translation>
    </message>
    <message>
        <source>Day:</source>
        <translation>Jour&#xa0;:</translation>
    </message>
    <message>
        <source>The task runs on this day of every month.</source>
        <translation>La tâche s’exécute ce jour-là chaque mois.</translation>
    </message>
    <message>
        <source>The task runs on this day of every week.</source>
        <translation>La tâche s’exécute ce jour-là chaque semaine.</translation>
    </message>
    <message>
        <source>The task runs every day.</source>
        <translation>La tâche s’exécute tous les jours.</translation>
    </message>
    <message>
        <source>The task runs on this date every year.</source>
        <translation>La tâche s’exécute à cette date chaque année.</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Heure&#xa0;:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Opens a panel to choose the disk, folder or file to scan.</source>
        <translation>Ouvre une fenêtre pour choisir le disque, le dossier ou le fichier à analyser.</translation>
    </message>
    <message>
        <source>How often the task runs.</source>
        <translation>À quelle fréquence la tâche s’exécute.</translation>
    </message>
    <message>
        <source>Closes the window without saving the task.</source>
        <translation>Ferme la fenêtre sans enregistrer la tâche.</translation>
    </message>
    <message>
        <source>Saves the task and closes the window.</source>
        <translation>Enregistre la tâche et ferme la fenêtre.</translation>
    </message>
</context>
<context>
    <name>RenovixWindow</name>
    <message>
        <source>Looks for updates of a Tavrin product.</source>
        <translation>Recherche les mises à jour d’un produit Tavrin.</translation>
    </message>
    <message>
        <source>Task name:</source>
        <translation>Nom de la tâche&#xa0;:</translation>
    </message>
    <message>
        <source>A name for this task</source>
        <translation>Un nom pour cette tâche</translation>
    </message>
    <message>
        <source>Product:</source>
        <translation>Produit&#xa0;:</translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation>Fréquence&#xa0;:</translation>
    </message>
    <message>
        <source>Day:</source>
        <translation>Jour&#xa0;:</translation>
    </message>
    <message>
        <source>The task runs on this day of every month.</source>
        <translation>La tâche s’exécute ce jour-là chaque mois.</translation>
    </message>
    <message>
        <source>The task runs on this day of every week.</source>
        <translation>La tâche s’exécute ce jour-là chaque semaine.</translation>
    </message>
    <message>
        <source>The task runs every day.</source>
        <translation>La tâche s’exécute tous les jours.</translation>
    </message>
    <message>
        <source>The task runs on this date every year.</source>
        <translation>La tâche s’exécute à cette date chaque année.</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Heure&#xa0;:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>The product whose updates the task looks for.</source>
        <translation>Le produit dont la tâche recherche les mises à jour.</translation>
    </message>
    <message>
        <source>How often the task runs.</source>
        <translation>À quelle fréquence la tâche s’exécute.</translation>
    </message>
    <message>
        <source>Closes the window without saving the task.</source>
        <translation>Ferme la fenêtre sans enregistrer la tâche.</translation>
    </message>
    <message>
        <source>Saves the task and closes the window.</source>
        <translation>Enregistre la tâche et ferme la fenêtre.</translation>
    </message>
</context>
<context>
    <name>SCApplication</name>
    <message>
        <source>Tavrin Scheduler is already running, but it did not answer (error %1).</source>
        <translation>Tavrin Scheduler est déjà en cours d’exécution, mais n’a pas répondu (erreur %1).</translation>
    </message>
</context>
<context>
    <name>SCCalendarGrid</name>
    <message>
        <source>Previous month</source>
        <translation>Mois précédent</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Mois suivant</translation>
    </message>
    <message>
        <source>Shows the month before.</source>
        <translation>Affiche le mois précédent.</translation>
    </message>
    <message>
        <source>Shows the month after.</source>
        <translation>Affiche le mois suivant.</translation>
    </message>
    <message>
        <source>The arrow keys choose another day, Page Up and Page Down another month.</source>
        <translation>Les flèches choisissent un autre jour, Page précédente et Page suivante un autre mois.</translation>
    </message>
    <message>
        <source>No day</source>
        <translation>Aucun jour</translation>
    </message>
</context>
<context>
    <name>SCCalendarMonthlyView</name>
    <message>
        <source>Day of the month</source>
        <translation>Jour du mois</translation>
    </message>
</context>
<context>
    <name>SCCalendarView</name>
    <message>
        <source>Click a day to start your event.</source>
        <translation>Cliquez sur le jour où votre événement doit commencer.</translation>
    </message>
    <message>
        <source>These days are currently disabled because you cannot schedule events in the past.</source>
        <translation>Ces jours sont désactivés, car vous ne pouvez pas planifier d’événements dans le passé.</translation>
    </message>
    <message>
        <source>These days are currently disabled because you cannot schedule events more than one year in the future.</source>
        <translation>Ces jours sont désactivés, car vous ne pouvez pas planifier d’événements plus d’un an à l’avance.</translation>
    </message>
    <message>
        <source>Click to go back a month.</source>
        <translation>Cliquez pour reculer d’un mois.</translation>
    </message>
    <message>
        <source>This button is currently disabled because you cannot schedule events in the past.</source>
        <translation>Ce bouton est désactivé, car vous ne pouvez pas planifier d’événements dans le passé.</translation>
    </message>
    <message>
        <source>Click to go forward a month.</source>
        <translation>Cliquez pour avancer d’un mois.</translation>
    </message>
    <message>
        <source>This button is currently disabled because you cannot schedule events more than one year in the future.</source>
        <translation>Ce bouton est désactivé, car vous ne pouvez pas planifier d’événements plus d’un an à l’avance.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>SCClockView</name>
    <message>
        <source>Hour</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Step the selected cell</source>
        <translation>Faire défiler la case sélectionnée</translation>
    </message>
    <message>
        <source>Click to switch between AM and PM.</source>
        <translation>Cliquez pour passer du matin à l’après-midi.</translation>
    </message>
    <message>
        <source>AM</source>
        <translation>AM</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>PM</translation>
    </message>
    <message>
        <source>Type the hour, or press the Up or Down arrow key to change it.</source>
        <translation>Saisissez l’heure, ou changez-la avec les flèches Haut et Bas.</translation>
    </message>
    <message>
        <source>Type the minute, or press the Up or Down arrow key to change it.</source>
        <translation>Saisissez les minutes, ou changez-les avec les flèches Haut et Bas.</translation>
    </message>
</context>
<context>
    <name>SCControlsPreview</name>
    <message>
        <source>Controls Preview</source>
        <translation>Aperçu des commandes</translation>
    </message>
    <message>
        <source>12-hour clock:</source>
        <translation>Horloge sur 12 heures&#xa0;:</translation>
    </message>
    <message>
        <source>24-hour clock:</source>
        <translation>Horloge sur 24 heures&#xa0;:</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation>Jour de la semaine</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Day of the month</source>
        <translation>Jour du mois</translation>
    </message>
    <message>
        <source>Shows the scheduler&apos;s own controls.</source>
        <translation>Affiche les commandes propres au planificateur.</translation>
    </message>
    <message>
        <source>Draws the controls in this style.</source>
        <translation>Dessine les commandes dans ce style.</translation>
    </message>
    <message>
        <source>Also saves a picture of each control into this folder.</source>
        <translation>Enregistre aussi une image de chaque commande dans ce dossier.</translation>
    </message>
</context>
<context>
    <name>SCHourFormatter</name>
    <message>
        <source>Couldn&apos;t convert to correct Hour.</source>
        <translation>Ce n’est pas une heure valide.</translation>
    </message>
</context>
<context>
    <name>SCLastLaunch</name>
    <message>
        <source>Delivered to %1</source>
        <translation>Remis à %1</translation>
    </message>
    <message>
        <source>The task&apos;s launch arguments were refused (error %1)</source>
        <translation>Les arguments de lancement de la tâche ont été refusés (erreur %1)</translation>
    </message>
    <message>
        <source>The task names no program to start (error %1)</source>
        <translation>La tâche ne désigne aucun programme à démarrer (erreur %1)</translation>
    </message>
    <message>
        <source>%1 was still being started by an earlier launch (error %2)</source>
        <translation>%1 était encore en cours de démarrage par un lancement précédent (erreur %2)</translation>
    </message>
    <message>
        <source>%1 could not be reached: your event folder is unusable (error %2)</source>
        <translation>%1 n'a pas pu être joint : votre dossier d'événements est inutilisable (erreur %2)</translation>
    </message>
    <message>
        <source>%1 was started but did not answer in time (error %2)</source>
        <translation>%1 a été démarré mais n'a pas répondu à temps (erreur %2)</translation>
    </message>
    <message>
        <source>%1 stopped before it could take the task (error %2)</source>
        <translation>%1 s'est arrêté avant de pouvoir prendre la tâche (erreur %2)</translation>
    </message>
    <message>
        <source>The launch could not be kept for your next login (error %1)</source>
        <translation>Le lancement n'a pas pu être conservé pour votre prochaine connexion (erreur %1)</translation>
    </message>
    <message>
        <source>The launch could not be kept for your next login without changing it (error %1)</source>
        <translation>Le lancement n'a pas pu être conservé pour votre prochaine connexion sans le modifier (erreur %1)</translation>
    </message>
    <message>
        <source>%1 is not installed (error %2)</source>
        <translation>%1 n'est pas installé (erreur %2)</translation>
    </message>
    <message>
        <source>%1 could not be reached (error %2)</source>
        <translation>%1 n'a pas pu être joint (erreur %2)</translation>
    </message>
    <message>
        <source>There was not enough memory to start %1 (error %2)</source>
        <translation>La mémoire était insuffisante pour démarrer %1 (erreur %2)</translation>
    </message>
    <message>
        <source>%1 is not a program that can be started (error %2)</source>
        <translation>%1 n'est pas un programme qui peut être démarré (erreur %2)</translation>
    </message>
    <message>
        <source>%1 may not be run by you (error %2)</source>
        <translation>%1 ne peut pas être exécuté par vous (erreur %2)</translation>
    </message>
    <message>
        <source>%1 could not be started (error %2)</source>
        <translation>%1 n'a pas pu être démarré (erreur %2)</translation>
    </message>
    <message>
        <source>The task&apos;s program</source>
        <translation>Le programme de la tâche</translation>
    </message>
    <message>
        <source>Waiting for your next login</source>
        <translation>En attente de votre prochaine connexion</translation>
    </message>
    <message>
        <source>Being started in your session</source>
        <translation>En cours de démarrage dans votre session</translation>
    </message>
    <message>
        <source>Started, no result yet</source>
        <translation>Démarré, pas encore de résultat</translation>
    </message>
    <message>
        <source>Started by cron</source>
        <translation>Démarré par cron</translation>
    </message>
    <message>
        <source>Made up after the computer was off or asleep</source>
        <translation>Rattrapé après l'arrêt ou la veille de l'ordinateur</translation>
    </message>
    <message>
        <source>Run with qorsched fire</source>
        <translation>Exécuté avec qorsched fire</translation>
    </message>
    <message>
        <source>Performed at your login</source>
        <translation>Effectué à votre connexion</translation>
    </message>
    <message>
        <source>Run from Tavrin Scheduler</source>
        <translation>Exécuté depuis Tavrin Scheduler</translation>
    </message>
</context>
<context>
    <name>SCLaunchCommands</name>
    <message>
        <source>The task has no launch descriptor.</source>
        <translation>La tâche n'a pas de descripteur de lancement.</translation>
    </message>
    <message>
        <source>Your user ID has no account with a home folder.</source>
        <translation>Votre identifiant d'utilisateur n'a pas de compte avec un dossier personnel.</translation>
    </message>
    <message>
        <source>The launcher&apos;s arguments could not be built.</source>
        <translation>Les arguments du lanceur n'ont pas pu être construits.</translation>
    </message>
    <message>
        <source>Run Now</source>
        <translation>Exécuter maintenant</translation>
    </message>
    <message>
        <source>Launch Notifications</source>
        <translation>Notifications de lancement</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Runs the selected task now, as it runs at its time.</source>
        <translation>Exécute maintenant la tâche sélectionnée, comme à son heure.</translation>
    </message>
    <message>
        <source>Shows a desktop notification when a task could not run or waits for your next login.</source>
        <translation>Affiche une notification de bureau quand une tâche n'a pas pu s'exécuter ou attend votre prochaine connexion.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be run.</source>
        <translation>« %1 » n'a pas pu être exécutée.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SCMainWindowController</name>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Schedule a task:</source>
        <translation>Planifier une tâche&#xa0;:</translation>
    </message>
    <message>
        <source>New Ombrix Scan Task…</source>
        <translation>Nouvelle analyse Ombrix…</translation>
    </message>
    <message>
        <source>Click to schedule an Ombrix scan.</source>
        <translation>Cliquez pour planifier une analyse Ombrix.</translation>
    </message>
    <message>
        <source>New Product Update Task…</source>
        <translation>Nouvelle mise à jour des produits…</translation>
    </message>
    <message>
        <source>Click to schedule a Tavrin product update.</source>
        <translation>Cliquez pour planifier une mise à jour d’un produit Tavrin.</translation>
    </message>
    <message>
        <source>New Custorix Snapshot Task…</source>
        <translation>Nouvel instantané Custorix…</translation>
    </message>
    <message>
        <source>Click to schedule a Custorix Snapshot task.</source>
        <translation>Cliquez pour planifier un instantané Custorix.</translation>
    </message>
    <message>
        <source>New Defragmentation Task…</source>
        <translation>Nouvelle défragmentation…</translation>
    </message>
    <message>
        <source>Click to schedule volume defragmentation.</source>
        <translation>Cliquez pour planifier la défragmentation des disques.</translation>
    </message>
    <message>
        <source>Tasks: %1</source>
        <translation>Tâches&#xa0;: %1</translation>
    </message>
    <message>
        <source>About Tavrin Scheduler</source>
        <translation>À propos de Tavrin Scheduler</translation>
    </message>
    <message>
        <source>Tavrin Scheduler</source>
        <translation>Tavrin Scheduler</translation>
    </message>
    <message>
        <source>Schedules scans, updates, snapshots and defragmentation of the Tavrin products. Your tasks are kept in your crontab.</source>
        <translation>Planifie les analyses, les mises à jour, les instantanés et la défragmentation des produits Tavrin. Vos tâches sont conservées dans votre crontab.</translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation>Supprimer la tâche</translation>
    </message>
    <message>
        <source>Don&apos;t Delete</source>
        <translation>Ne pas supprimer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this task?</source>
        <translation>Voulez-vous vraiment supprimer cette tâche&#xa0;?</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>erreur %1</translation>
    </message>
    <message>
        <source>Your crontab could not be written.</source>
        <translation>Votre crontab n’a pas pu être écrite.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The change is shown here but is not in your crontab yet (%1). It is written with your next change, or when you quit.</source>
        <translation>La modification est affichée ici, mais ne figure pas encore dans votre crontab (%1). Elle sera écrite avec votre prochaine modification, ou lorsque vous quitterez.</translation>
    </message>
    <message>
        <source>Task Editing in Progress</source>
        <translation>Modification de tâche en cours</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Quit Without Saving</source>
        <translation>Quitter sans enregistrer</translation>
    </message>
    <message>
        <source>Are you sure you want to quit without saving?</source>
        <translation>Voulez-vous vraiment quitter sans enregistrer&#xa0;?</translation>
    </message>
    <message>
        <source>The tasks were changed by another program.</source>
        <translation>Les tâches ont été modifiées par un autre programme.</translation>
    </message>
    <message>
        <source>The list now shows the tasks as they are in your crontab: make your change again.</source>
        <translation>La liste affiche maintenant les tâches telles qu’elles figurent dans votre crontab&#xa0;: refaites votre modification.</translation>
    </message>
</context>
<context>
    <name>SCMinuteFormatter</name>
    <message>
        <source>Couldn&apos;t convert to correct Hour.</source>
        <translation>Ce n’est pas une heure valide.</translation>
    </message>
</context>
<context>
    <name>SCOmbrixWindowController</name>
    <message>
        <source>Select a scan target:</source>
        <translation>Choisissez la cible de l’analyse&#xa0;:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>No Scan Selection made.</source>
        <translation>Aucune cible d’analyse choisie.</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>You must select something to scan.</source>
        <translation>Vous devez choisir ce qu’il faut analyser.</translation>
    </message>
    <message>
        <source>The scan target&apos;s path is too long.</source>
        <translation>Le chemin de la cible d’analyse est trop long.</translation>
    </message>
    <message>
        <source>The scan target cannot be scheduled.</source>
        <translation>Cette cible d’analyse ne peut pas être planifiée.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Choose a disk, folder or file with a shorter path.</source>
        <translation>Choisissez un disque, un dossier ou un fichier dont le chemin est plus court.</translation>
    </message>
    <message>
        <source>Its path contains a character that cannot be stored safely in the crontab: a double quote, a dollar sign, a backquote, a backslash, a percent sign or a control character. Choose another disk, folder or file, or rename it.</source>
        <translation>Son chemin contient un caractère qui ne peut pas être enregistré sans risque dans la crontab&#xa0;: un guillemet droit, un dollar, un accent grave, une barre oblique inverse, un signe pour cent ou un caractère de contrôle. Choisissez un autre disque, dossier ou fichier, ou renommez-le.</translation>
    </message>
    <message>
        <source>The scan target “%1” does not exist.</source>
        <translation>La cible d’analyse «&#xa0;%1&#xa0;» n’existe pas.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save Anyway</source>
        <translation>Enregistrer quand même</translation>
    </message>
    <message>
        <source>Save the task anyway? It scans nothing until a disk, folder or file is at that path, for example when the disk it is on is connected.</source>
        <translation>Enregistrer quand même la tâche&#xa0;? Elle n’analyse rien tant qu’aucun disque, dossier ou fichier ne se trouve à cet emplacement, par exemple tant que le disque qui le contient n’est pas branché.</translation>
    </message>
    <message>
        <source>“%1” cannot be scanned.</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être analysé.</translation>
    </message>
    <message>
        <source>Choose a disk, folder or file on a disk of this computer.</source>
        <translation>Choisissez un disque, un dossier ou un fichier situé sur un disque de cet ordinateur.</translation>
    </message>
</context>
<context>
    <name>SCPreviewCommandLine</name>
    <message>
        <source>Saves a picture of the window.</source>
        <translation>Enregistre une image de la fenêtre.</translation>
    </message>
    <message>
        <source>Takes this date as today.</source>
        <translation>Prend cette date pour aujourd’hui.</translation>
    </message>
    <message>
        <source>Shows the texts in this language.</source>
        <translation>Affiche les textes dans cette langue.</translation>
    </message>
    <message>
        <source>Not a date: %1 (expected yyyy-mm-dd).</source>
        <translation>Ce n’est pas une date&#xa0;: %1 (attendu&#xa0;: aaaa-mm-jj).</translation>
    </message>
    <message>
        <source>Cannot save the picture %1.</source>
        <translation>Impossible d’enregistrer l’image %1.</translation>
    </message>
</context>
<context>
    <name>SCTaskDataSource</name>
    <message>
        <source>On</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Fréquence</translation>
    </message>
    <message>
        <source>Next Launch</source>
        <translation>Prochain lancement</translation>
    </message>
    <message>
        <source>Only the tasks that are switched on run at their time.</source>
        <translation>Seules les tâches activées s’exécutent à leur heure.</translation>
    </message>
    <message>
        <source>Click to sort the tasks by this column; click again to reverse the order.</source>
        <translation>Cliquez pour trier les tâches selon cette colonne ; cliquez à nouveau pour inverser l’ordre.</translation>
    </message>
    <message>
        <source>%1 is switched on</source>
        <translation>%1 est activée</translation>
    </message>
    <message>
        <source>%1 is switched off</source>
        <translation>%1 est désactivée</translation>
    </message>
    <message>
        <source>Space switches the task on or off.</source>
        <translation>Espace active ou désactive la tâche.</translation>
    </message>
    <message>
        <source>Last Launch</source>
        <translation>Dernier lancement</translation>
    </message>
</context>
<context>
    <name>SCTaskTablePreview</name>
    <message>
        <source>Scheduled Tasks</source>
        <translation>Tâches planifiées</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation>Jour de la semaine</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Your crontab could not be read, so no tasks are shown.</source>
        <translation>Votre crontab n’a pas pu être lue ; aucune tâche n’est donc affichée.</translation>
    </message>
    <message>
        <source>You have no scheduled tasks.</source>
        <translation>Vous n’avez aucune tâche planifiée.</translation>
    </message>
    <message>
        <source>One task, switched on.</source>
        <translation>Une tâche, activée.</translation>
    </message>
    <message>
        <source>One task, switched off.</source>
        <translation>Une tâche, désactivée.</translation>
    </message>
    <message>
        <source>%1 tasks, %2 of them switched on. Click a column title to sort by it.</source>
        <translation>%1 tâches, dont %2 activées. Cliquez sur le titre d’une colonne pour trier selon celle-ci.</translation>
    </message>
    <message>
        <source>Shows your scheduled tasks and the scheduler&apos;s controls.</source>
        <translation>Affiche vos tâches planifiées et les commandes du planificateur.</translation>
    </message>
    <message>
        <source>Draws the window in this style.</source>
        <translation>Dessine la fenêtre dans ce style.</translation>
    </message>
    <message>
        <source>Clicks the title of this column (may be repeated).</source>
        <translation>Clique sur le titre de cette colonne (peut être répété).</translation>
    </message>
    <message>
        <source>No column is called %1.</source>
        <translation>Aucune colonne ne s’appelle %1.</translation>
    </message>
</context>
<context>
    <name>SCWeekView</name>
    <message>
        <source>Sun</source>
        <translation>dim.</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>lun.</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar.</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mer.</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jeu.</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>ven.</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sam.</translation>
    </message>
    <message>
        <source>The Left and Right arrow keys choose another day.</source>
        <translation>Les flèches Gauche et Droite choisissent un autre jour.</translation>
    </message>
    <message>
        <source>Weekday</source>
        <translation>Jour de la semaine</translation>
    </message>
</context>
<context>
    <name>SCWindowControllerBase</name>
    <message>
        <source>   Edit</source>
        <translation>   Modifier&#xa0;:</translation>
    </message>
    <message>
        <source>   Add</source>
        <translation>   Ajouter&#xa0;:</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>(tâche)</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Date&#xa0;:</translation>
    </message>
    <message>
        <source>Day:</source>
        <translation>Jour&#xa0;:</translation>
    </message>
    <message>
        <source>Based on the current time setting, this task will begin tomorrow.</source>
        <translation>Avec l’heure réglée, cette tâche commencera demain.</translation>
    </message>
    <message>
        <source>Based on the current time setting, this task will begin today.</source>
        <translation>Avec l’heure réglée, cette tâche commencera aujourd’hui.</translation>
    </message>
    <message>
        <source>No name entered for the Task.</source>
        <translation>Aucun nom n’a été saisi pour la tâche.</translation>
    </message>
    <message>
        <source>Enter Name</source>
        <translation>Saisir un nom</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>You must enter a task name to Save the task.</source>
        <translation>Vous devez saisir un nom pour enregistrer la tâche.</translation>
    </message>
    <message>
        <source>The task name is too long.</source>
        <translation>Le nom de la tâche est trop long.</translation>
    </message>
    <message>
        <source>Shorten the task name to save the task.</source>
        <translation>Raccourcissez le nom pour enregistrer la tâche.</translation>
    </message>
    <message>
        <source>Save </source>
        <translation>Enregistrer la tâche «&#xa0;</translation>
    </message>
    <message>
        <source> Task</source>
        <translation>&#xa0;»</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Are you sure you want to Save this Task?</source>
        <translation>Voulez-vous vraiment enregistrer cette tâche&#xa0;?</translation>
    </message>
    <message>
        <source>the crontab command gave no reason</source>
        <translation>la commande crontab n’a donné aucune raison</translation>
    </message>
    <message>
        <source>Your crontab could not be changed (%1). Your entries are still here: save again, or cancel to leave the task as it was.</source>
        <translation>Votre crontab n’a pas pu être modifiée (%1). Vos saisies sont toujours là&#xa0;: enregistrez à nouveau, ou annulez pour laisser la tâche telle qu’elle était.</translation>
    </message>
    <message>
        <source>The task could not be stored (error %1). Your entries are still here: change them and save again, or cancel to leave the task as it was.</source>
        <translation>La tâche n’a pas pu être enregistrée (erreur %1). Vos saisies sont toujours là&#xa0;: modifiez-les et enregistrez à nouveau, ou annulez pour laisser la tâche telle qu’elle était.</translation>
    </message>
    <message>
        <source>The task could not be saved.</source>
        <translation>La tâche n’a pas pu être enregistrée.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The tasks were changed by another program.</source>
        <translation>Les tâches ont été modifiées par un autre programme.</translation>
    </message>
    <message>
        <source>The list now shows the tasks as they are in your crontab, and your entries are still here: save again to make your change.</source>
        <translation>La liste affiche maintenant les tâches telles qu’elles figurent dans votre crontab, et vos saisies sont toujours là&#xa0;: enregistrez de nouveau pour effectuer votre modification.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Quelvar - Quelvar Almanac</source>
        <translation>Quelvar - Almanach Quelvar</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>These files, in quelvarconfig.json, are invalid: </source>
        <translation>Ces fichiers, dans quelvarconfig.json, sont invalides : </translation>
    </message>
    <message>
        <source>Unexpected error</source>
        <translation>Erreur inattendue</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Unexpected error</source>
        <translation>Erreur inattendue</translation>
    </message>
</context>
<context>
    <name>Interface</name>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Local Coordinates</source>
        <translation>Coordonnées locales</translation>
    </message>
    <message>
        <source>W</source>
        <translation>O</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Longitude (° ' ")</source>
        <translation>Longitude (° ' ")</translation>
    </message>
    <message>
        <source>Latitude (° ' ")</source>
        <translation>Latitude (° ' ")</translation>
    </message>
    <message>
        <source>Altitude (m)</source>
        <translation>Altitude (m)</translation>
    </message>
    <message>
        <source>Epoch</source>
        <translation>Époque</translation>
    </message>
    <message>
        <source>Time Scale</source>
        <translation>Échelle de temps</translation>
    </message>
    <message>
        <source>Time Step</source>
        <translation>Pas de temps</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Seconde</translation>
    </message>
    <message>
        <source>Ephemerides</source>
        <translation>Éphémérides</translation>
    </message>
    <message>
        <source>Compute Ephemerides</source>
        <translation>Calculer les éphémérides</translation>
    </message>
    <message>
        <source>Computing ephemerides...</source>
        <translation>Calcul des éphémérides...</translation>
    </message>
    <message>
        <source>Quelvar Message</source>
        <translation>Message de Quelvar</translation>
    </message>
    <message>
        <source>&lt;b&gt;Epoch not well defined&lt;/b&gt;</source>
        <translation>&lt;b&gt;Époque mal définie&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Please make sure that the stop date is after the start date.</source>
        <translation>Vérifiez que la date de fin est postérieure à la date de début.</translation>
    </message>
    <message>
        <source>Please make sure that the time step is strictly positive.</source>
        <translation>Vérifiez que le pas de temps est strictement positif.</translation>
    </message>
    <message>
        <source>&lt;b&gt;No ephemeride selected&lt;/b&gt;</source>
        <translation>&lt;b&gt;Aucune éphéméride sélectionnée&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Please select ephemerides you want in the tree.</source>
        <translation>Sélectionnez dans l'arbre les éphémérides voulues.</translation>
    </message>
    <message>
        <source>An internal error occurred !</source>
        <translation>Une erreur interne s'est produite !</translation>
    </message>
    <message>
        <source>Compute data error</source>
        <translation>Erreur de calcul des données</translation>
    </message>
    <message>
        <source>Please report the following bug to </source>
        <translation>Merci de signaler l'erreur suivante à </translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Quelvar</source>
        <translation>&amp;Quelvar</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>Format Dates in ISO</source>
        <translation>Dates au format ISO</translation>
    </message>
    <message>
        <source>Format Dates in Julian Day</source>
        <translation>Dates en jour julien</translation>
    </message>
    <message>
        <source>Format Coordinates in Sexagesimal</source>
        <translation>Coordonnées en sexagésimal</translation>
    </message>
    <message>
        <source>Format Coordinates in Decimal</source>
        <translation>Coordonnées en décimal</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Lieux</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Date Converter...</source>
        <translation>&amp;Convertisseur de dates...</translation>
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation>&amp;Fenêtres</translation>
    </message>
    <message>
        <source>&amp;Results...</source>
        <translation>&amp;Résultats...</translation>
    </message>
    <message>
        <source>&amp;Logs...</source>
        <translation>&amp;Journal...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Quelvar Website</source>
        <translation>Site web de Quelvar</translation>
    </message>
    <message>
        <source>&amp;Ombrel Website</source>
        <translation>Site web d'&amp;Ombrel</translation>
    </message>
    <message>
        <source>Quelvar Message</source>
        <translation>Message de Quelvar</translation>
    </message>
    <message>
        <source>&lt;b&gt;Cannot open &lt;a&gt;%1&lt;/a&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;Impossible d'ouvrir &lt;a&gt;%1&lt;/a&gt;&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>LogDlg</name>
    <message>
        <source>Logs</source>
        <translation>Journal</translation>
    </message>
</context>
<context>
    <name>ResultPage</name>
    <message>
        <source>Body</source>
        <translation>Corps</translation>
    </message>
    <message>
        <source>Coordinate</source>
        <translation>Coordonnées</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Time scale</source>
        <translation>Échelle de temps</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lieu</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>(rad)</source>
        <translation>(rad)</translation>
    </message>
    <message>
        <source>(°)</source>
        <translation>(°)</translation>
    </message>
    <message>
        <source>(')</source>
        <translation>(')</translation>
    </message>
    <message>
        <source>(")</source>
        <translation>(")</translation>
    </message>
    <message>
        <source>(° ')</source>
        <translation>(° ')</translation>
    </message>
    <message>
        <source>(° ' ")</source>
        <translation>(° ' ")</translation>
    </message>
    <message>
        <source>(h m s)</source>
        <translation>(h m s)</translation>
    </message>
    <message>
        <source>(h m)</source>
        <translation>(h m)</translation>
    </message>
    <message>
        <source>(day)</source>
        <translation>(jour)</translation>
    </message>
    <message>
        <source>(h)</source>
        <translation>(h)</translation>
    </message>
    <message>
        <source>(m)</source>
        <translation>(m)</translation>
    </message>
    <message>
        <source>(s)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>(au)</source>
        <translation>(au)</translation>
    </message>
    <message>
        <source>(km)</source>
        <translation>(km)</translation>
    </message>
    <message>
        <source>(10^4 km)</source>
        <translation>(10^4 km)</translation>
    </message>
</context>
<context>
    <name>ResultTab</name>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Enregistrer sous...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Supported files (*.txt *.csv);;Text files (*.txt);;CSV files (*.csv)</source>
        <translation>Fichiers pris en charge (*.txt *.csv);;Fichiers texte (*.txt);;Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>Quelvar Message</source>
        <translation>Message de Quelvar</translation>
    </message>
    <message>
        <source>&lt;b&gt;Unsupported format&lt;/b&gt;</source>
        <translation>&lt;b&gt;Format non pris en charge&lt;/b&gt;</translation>
    </message>
    <message>
        <source>The selected format is not supported. Please choose another one.</source>
        <translation>Le format choisi n'est pas pris en charge. Choisissez-en un autre.</translation>
    </message>
</context>
<context>
    <name>ResultDlg</name>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>&amp;Save All...</source>
        <translation>&amp;Tout enregistrer...</translation>
    </message>
    <message>
        <source>&amp;Close All</source>
        <translation>Tout &amp;fermer</translation>
    </message>
    <message>
        <source>Supported files (*.txt *.csv);;Text files (*.txt);;CSV files (*.csv)</source>
        <translation>Fichiers pris en charge (*.txt *.csv);;Fichiers texte (*.txt);;Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>Quelvar Message</source>
        <translation>Message de Quelvar</translation>
    </message>
    <message>
        <source>&lt;b&gt;Unsupported format&lt;/b&gt;</source>
        <translation>&lt;b&gt;Format non pris en charge&lt;/b&gt;</translation>
    </message>
    <message>
        <source>The selected format is not supported. Please choose another one.</source>
        <translation>Le format choisi n'est pas pris en charge. Choisissez-en un autre.</translation>
    </message>
</context>
<context>
    <name>TableContent</name>
    <message>
        <source>Quelvar Message</source>
        <translation>Message de Quelvar</translation>
    </message>
    <message>
        <source>&lt;b&gt;Cannot save the file&lt;/b&gt;</source>
        <translation>&lt;b&gt;Impossible d'enregistrer le fichier&lt;/b&gt;</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2</source>
        <translation>Le fichier %1 ne peut pas être écrit : %2</translation>
    </message>
</context>
<context>
    <name>DateConverterDlg</name>
    <message>
        <source>Date Converter</source>
        <translation>Convertisseur de dates</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Maintenant</translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Julian Day</source>
        <translation>Jour julien</translation>
    </message>
</context>
<context>
    <name>StartupDlg</name>
    <message>
        <source>Loading files</source>
        <translation>Chargement des fichiers</translation>
    </message>
    <message>
        <source>Quelvar Startup</source>
        <translation>Démarrage de Quelvar</translation>
    </message>
</context>
<context>
    <name>NewReleaseDlg</name>
    <message>
        <source>Visit the Quelvar website</source>
        <translation>Visitez le site web de Quelvar</translation>
    </message>
    <message>
        <source>New release of the Quelvar</source>
        <translation>Nouvelle version de Quelvar</translation>
    </message>
</context>
</TS>

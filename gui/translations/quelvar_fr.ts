<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Quelvar - Quelvar Almanac</source>
        <translation>Quelvar - Almanach Quelvar</translation>
    </message>
    <message>
        <source>Save the location file as</source>
        <translation>Enregistrer le fichier de lieux sous</translation>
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
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Préférences...</translation>
    </message>
    <message>
        <source>Location &amp;Manager...</source>
        <translation>&amp;Gestionnaire de lieux...</translation>
    </message>
    <message>
        <source>User&apos;s Manual</source>
        <translation>Manuel de l&apos;utilisateur</translation>
    </message>
    <message>
        <source>&amp;About Quelvar</source>
        <translation>À &amp;propos de Quelvar</translation>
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
<context>
    <name>PreferencesDlg</name>
    <message>
        <source>English</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Quelvar Preferences</source>
        <translation>Préférences de Quelvar</translation>
    </message>
    <message>
        <source>Data files</source>
        <translation>Fichiers de données</translation>
    </message>
    <message>
        <source>Ephemerides</source>
        <translation>Éphémérides</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Quelvar Message</source>
        <translation>Message de Quelvar</translation>
    </message>
    <message>
        <source>&lt;b&gt;Preferences saved&lt;/b&gt;</source>
        <translation>&lt;b&gt;Préférences enregistrées&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Please restart Quelvar to take into account your modifications.</source>
        <translation>Veuillez redémarrer Quelvar pour prendre en compte vos modifications.</translation>
    </message>
</context>
<context>
    <name>DataTab</name>
    <message>
        <source>Locations:</source>
        <translation>Lieux :</translation>
    </message>
    <message>
        <source>INI files (*)</source>
        <translation>Fichiers INI (*)</translation>
    </message>
</context>
<context>
    <name>EphemeridesTab</name>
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
        <source>Location:</source>
        <translation>Lieu :</translation>
    </message>
    <message>
        <source>Time step:</source>
        <translation>Pas de temps :</translation>
    </message>
    <message>
        <source>Time scale:</source>
        <translation>Échelle de temps :</translation>
    </message>
    <message>
        <source>Format date:</source>
        <translation>Format des dates :</translation>
    </message>
    <message>
        <source>Format result:</source>
        <translation>Format des résultats :</translation>
    </message>
</context>
<context>
    <name>InterfaceTab</name>
    <message>
        <source>Vertical</source>
        <translation>Verticale</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontale</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Layout:</source>
        <translation>Disposition :</translation>
    </message>
</context>
<context>
    <name>LocationFile</name>
    <message>
        <source>Locations file &apos;%1&apos;, line %2: the group header %3 is cut short; its place is not used.</source>
        <translation>Fichier de lieux « %1 », ligne %2 : l&apos;en-tête de groupe %3 est tronqué ; son lieu n&apos;est pas utilisé.</translation>
    </message>
    <message>
        <source>Locations file &apos;%1&apos;, line %2 cannot be read: %3</source>
        <translation>Fichier de lieux « %1 », la ligne %2 ne peut être lue : %3</translation>
    </message>
    <message>
        <source>Locations file &apos;%1&apos;, line %2 belongs to no place: %3</source>
        <translation>Fichier de lieux « %1 », la ligne %2 n&apos;appartient à aucun lieu : %3</translation>
    </message>
    <message>
        <source>Locations file &apos;%1&apos;: the place &quot;%2&quot; is not used: it has no %3.</source>
        <translation>Fichier de lieux « %1 » : le lieu « %2 » n&apos;est pas utilisé : il n&apos;a pas de %3.</translation>
    </message>
    <message>
        <source>Locations file &apos;%1&apos;: the place &quot;%2&quot; is not used: its %3 &quot;%4&quot; lacks a field.</source>
        <translation>Fichier de lieux « %1 » : le lieu « %2 » n&apos;est pas utilisé : il manque un champ à sa valeur %3 « %4 ».</translation>
    </message>
    <message>
        <source>Locations file &apos;%1&apos;: the place &quot;%2&quot; is not used: its %3 &quot;%4&quot; holds the hemisphere &quot;%5&quot; instead of %6 or %7.</source>
        <translation>Fichier de lieux « %1 » : le lieu « %2 » n&apos;est pas utilisé : sa valeur %3 « %4 » porte l&apos;hémisphère « %5 » au lieu de %6 ou %7.</translation>
    </message>
</context>
<context>
    <name>LocationManagerDlg</name>
    <message>
        <source>%1&lt;br&gt;Longitude: %2&lt;br&gt;Latitude: %3&lt;br&gt;Altitude: %4</source>
        <translation>%1&lt;br&gt;Longitude : %2&lt;br&gt;Latitude : %3&lt;br&gt;Altitude : %4</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Lieux</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Location Setup</source>
        <translation>Définition du lieu</translation>
    </message>
    <message>
        <source>Longitude (° &apos; &quot;)</source>
        <translation>Longitude (° &apos; &quot;)</translation>
    </message>
    <message>
        <source>Latitude (° &apos; &quot;)</source>
        <translation>Latitude (° &apos; &quot;)</translation>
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
        <source>Altitude (m)</source>
        <translation>Altitude (m)</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Location Manager</source>
        <translation>Gestionnaire de lieux</translation>
    </message>
    <message>
        <source>Quelvar Message</source>
        <translation>Message de Quelvar</translation>
    </message>
    <message>
        <source>&lt;b&gt;Invalid location name&lt;/b&gt;</source>
        <translation>&lt;b&gt;Nom de lieu invalide&lt;/b&gt;</translation>
    </message>
    <message>
        <source>A location name can be neither empty nor hold the characters / and \.</source>
        <translation>Un nom de lieu ne peut être ni vide ni contenir les caractères / et \.</translation>
    </message>
    <message>
        <source>The locations file keeps the name &quot;%1&quot; only as &quot;General&quot;.</source>
        <translation>Le fichier de lieux ne garde le nom « %1 » que sous la forme « General ».</translation>
    </message>
    <message>
        <source>&lt;b&gt;Longitude should be less or equal than 180°00&apos;00&quot;W/E and latitude should be less or equal than 90°00&apos;00&quot;N/S&lt;/b&gt;</source>
        <translation>&lt;b&gt;La longitude doit être inférieure ou égale à 180°00&apos;00&quot;O/E et la latitude inférieure ou égale à 90°00&apos;00&quot;N/S&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Location already exists&lt;/b&gt;</source>
        <translation>&lt;b&gt;Le lieu existe déjà&lt;/b&gt;</translation>
    </message>
    <message>
        <source>The location &quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>Le lieu « %1 » existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Can&apos;t write the file : &apos;</source>
        <translation>Impossible d&apos;écrire le fichier : &apos;</translation>
    </message>
    <message>
        <source>&lt;b&gt;List of locations modified&lt;/b&gt;</source>
        <translation>&lt;b&gt;Liste des lieux modifiée&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Do you want to save your changes?</source>
        <translation>Voulez-vous enregistrer vos modifications ?</translation>
    </message>
</context>
<context>
    <name>UsersManualDlg</name>
    <message>
        <source>Quelvar User&apos;s Manual</source>
        <translation>Manuel de l&apos;utilisateur de Quelvar</translation>
    </message>
</context>
<context>
    <name>AboutDlg</name>
    <message>
        <source>&lt;b&gt;Quelvar&lt;/b&gt; is a software that provides ephemeris and phenomena computation for solar system objects. The ephemerides are based on theories developed at The Ombrel Institute (Ombrel).</source>
        <translation>&lt;b&gt;Quelvar&lt;/b&gt; est un logiciel de calcul des éphémérides et des phénomènes des objets du système solaire. Les éphémérides reposent sur les théories développées à l&apos;Institut Ombrel (Ombrel).</translation>
    </message>
    <message>
        <source>For all questions about the software, please refer to the Quelvar website.</source>
        <translation>Pour toute question sur le logiciel, consultez le site web de Quelvar.</translation>
    </message>
    <message>
        <source>Visit the Quelvar website</source>
        <translation>Visitez le site web de Quelvar</translation>
    </message>
    <message>
        <source>Visit the Ombrel website</source>
        <translation>Visitez le site web d&apos;Ombrel</translation>
    </message>
    <message>
        <source>About Quelvar</source>
        <translation>À propos de Quelvar</translation>
    </message>
</context>
</TS>

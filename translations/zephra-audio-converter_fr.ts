<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AbLoop</name>
    <message>
        <source>Loop too short</source>
        <translation>Boucle trop courte</translation>
    </message>
    <message>
        <source>Trainer: %1% (pass %2)</source>
        <translation>Entraîneur&#xa0;: %1&#xa0;% (passage %2)</translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>An unexpected error stopped the conversion.</source>
        <translation>Une erreur inattendue a interrompu la conversion.</translation>
    </message>
    <message>
        <source>The tempo and key of the file could not be worked out.</source>
        <translation>Le tempo et la tonalité du fichier n’ont pas pu être déterminés.</translation>
    </message>
    <message>
        <source>The file could not be converted.</source>
        <translation>Le fichier n’a pas pu être converti.</translation>
    </message>
    <message>
        <source>album ReplayGain not written: %1</source>
        <translation>ReplayGain d’album non écrit&#xa0;: %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>Le dossier %1 n’a pas pu être créé.</translation>
    </message>
</context>
<context>
    <name>BatchController</name>
    <message>
        <source>Choose destination folder</source>
        <translation>Choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Attention&#xa0;!</translation>
    </message>
    <message>
        <source>Please choose destination folder!</source>
        <translation>Veuillez choisir un dossier de destination&#xa0;!</translation>
    </message>
    <message>
        <source>Converting to %1 format</source>
        <translation>Conversion au format %1</translation>
    </message>
    <message>
        <source>Converting %1/%2</source>
        <translation>Conversion %1/%2</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>
... and %1 more, listed under Show Details.</source>
        <translation>
... et %1 autres, listés sous «&#xa0;Afficher les détails&#xa0;».</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Attention&#xa0;!</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be converted:</source>
        <translation>%1 fichiers sur %2 n’ont pas pu être convertis&#xa0;:</translation>
    </message>
    <message>
        <source>

The other files were converted or skipped.</source>
        <translation>

Les autres fichiers ont été convertis ou ignorés.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Completed Running Audio File Convert</source>
        <translation>Conversion des fichiers audio terminée</translation>
    </message>
    <message>
        <source>

Converted with a note:</source>
        <translation>

Convertis avec une remarque&#xa0;:</translation>
    </message>
    <message>
        <source>Could not be converted:
</source>
        <translation>N’ont pas pu être convertis&#xa0;:
</translation>
    </message>
    <message>
        <source>Converted with a note:
</source>
        <translation>Convertis avec une remarque&#xa0;:
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ZEPHRA! Audio Converter: converts audio files in a batch, with tempo and key changes.
Named files are added to the source list; when the program is running already,
they are handed to the running copy.</source>
        <translation>ZEPHRA! Audio Converter&#xa0;: convertit des fichiers audio par lots, avec changement de tempo et de tonalité.
Les fichiers nommés sont ajoutés à la liste des sources&#xa0;; si le programme est déjà lancé,
ils sont transmis à la copie en cours.</translation>
    </message>
    <message>
        <source>Convert the named files without a window; &quot;--convert --help&quot; lists its options.</source>
        <translation>Convertit les fichiers nommés sans fenêtre&#xa0;; «&#xa0;--convert --help&#xa0;» liste ses options.</translation>
    </message>
    <message>
        <source>Audio files (%1) to add.</source>
        <translation>Fichiers audio (%1) à ajouter.</translation>
    </message>
    <message>
        <source>--analyze needs at least one file</source>
        <translation>--analyze demande au moins un fichier</translation>
    </message>
    <message>
        <source>Print each named file&apos;s tempo (BPM), key, loudness and tuning as a tab-separated table, without opening a window: file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, note (why a figure is empty), tuning_hz (the frequency of A4 the recording is played at). Names and notes are escaped as a TSV reader takes them: tab, newline, carriage return and backslash as \t, \n, \r and \\, a byte that is not UTF-8 as \xE9. Exit status 1 when a file or the table failed, 130 when interrupted (Ctrl-C, SIGTERM, SIGHUP).</source>
        <translation>Affiche le tempo (BPM), le ton, la sonie et l&apos;accord de chaque fichier nommé sous forme de tableau séparé par des tabulations, sans ouvrir de fenêtre : file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, note (pourquoi une valeur est vide), tuning_hz (la fréquence du La4 sur laquelle l&apos;enregistrement est joué). Les noms et les notes sont échappés comme un lecteur TSV les lit : tabulation, saut de ligne, retour chariot et barre oblique inverse en \t, \n, \r et \\, un octet qui n&apos;est pas de l&apos;UTF-8 en \xE9. Code de sortie 1 si un fichier ou le tableau a échoué, 130 en cas d&apos;interruption (Ctrl-C, SIGTERM, SIGHUP).</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>FLAC compression level %1 is out of range; choose 0 to 8.</source>
        <translation>Le niveau de compression FLAC %1 est hors limites&#xa0;; choisissez de 0 à 8.</translation>
    </message>
    <message>
        <source>Opus bit rate %1 Kbps is out of range; choose 32 to 256 Kbps.</source>
        <translation>Le débit Opus de %1 Kbps est hors limites&#xa0;; choisissez de 32 à 256 Kbps.</translation>
    </message>
    <message>
        <source>The output format %1 Hz with %2 channels is not supported.</source>
        <translation>Le format de sortie %1 Hz avec %2 canaux n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>No bit rate is chosen for %1 output on the Format page.</source>
        <translation>Aucun débit n’est choisi pour la sortie %1 dans la page Format.</translation>
    </message>
    <message>
        <source>Tempo %1% or key %2 is out of range.</source>
        <translation>Le tempo %1% ou la tonalité %2 est hors limites.</translation>
    </message>
    <message>
        <source>The output name %1 cannot be used as a file name on this system.</source>
        <translation>Le nom de sortie %1 ne peut pas servir de nom de fichier sur ce système.</translation>
    </message>
    <message>
        <source>The output %1 is a folder; choose another output name.</source>
        <translation>La sortie %1 est un dossier&#xa0;; choisissez un autre nom de sortie.</translation>
    </message>
    <message>
        <source>The output %1 is not a regular file; choose another output name.</source>
        <translation>La sortie %1 n’est pas un fichier ordinaire&#xa0;; choisissez un autre nom de sortie.</translation>
    </message>
    <message>
        <source>The output %1 is the source file itself; a source is never overwritten.</source>
        <translation>La sortie %1 est le fichier source lui-même&#xa0;; une source n’est jamais écrasée.</translation>
    </message>
    <message>
        <source>Cannot set tempo %1% and key %2 for %3: %4.</source>
        <translation>Impossible de régler le tempo %1% et la tonalité %2 pour %3&#xa0;: %4.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to %2 Hz with %3 channels.</source>
        <translation>Impossible de convertir %1 en %2 Hz avec %3 canaux.</translation>
    </message>
    <message>
        <source>Cannot convert a part of %1: %2.</source>
        <translation>Impossible de convertir une partie de %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The part %1 to %2 of %3 is empty; its end must come after its start.</source>
        <translation>La partie de %1 à %2 de %3 est vide&#xa0;; sa fin doit suivre son début.</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>la fin</translation>
    </message>
    <message>
        <source>The part starting at %1 lies after the end of %2 (%3).</source>
        <translation>La partie commençant à %1 se situe après la fin de %2 (%3).</translation>
    </message>
    <message>
        <source>the source ends at %1, before the part&apos;s end at %2</source>
        <translation>la source se termine à %1, avant la fin de la partie à %2</translation>
    </message>
    <message>
        <source>Cannot decode %1: %2.</source>
        <translation>Impossible de décoder %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to %2 Hz %3: %4.</source>
        <translation>Impossible de convertir %1 en %2 Hz %3&#xa0;: %4.</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>stéréo</translation>
    </message>
    <message>
        <source>Cannot change the tempo of %1: %2.</source>
        <translation>Impossible de changer le tempo de %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Writing %1 failed: %2 (the output or its folder was removed).</source>
        <translation>L’écriture de %1 a échoué&#xa0;: %2 (la sortie ou son dossier a été supprimé).</translation>
    </message>
    <message>
        <source>Writing %1 failed: another file took its place.</source>
        <translation>L’écriture de %1 a échoué&#xa0;: un autre fichier a pris sa place.</translation>
    </message>
    <message>
        <source>%1 holds no audio that could be decoded.</source>
        <translation>%1 ne contient aucun audio décodable.</translation>
    </message>
    <message>
        <source>Nothing was written to %1.</source>
        <translation>Rien n’a été écrit dans %1.</translation>
    </message>
    <message>
        <source>Measuring the loudness of %1 failed: %2.</source>
        <translation>La mesure de la sonie de %1 a échoué&#xa0;: %2.</translation>
    </message>
    <message>
        <source>no audible content, so its loudness was kept as it is</source>
        <translation>aucun contenu audible, la sonie est donc restée inchangée</translation>
    </message>
    <message>
        <source>Cannot change the loudness of %1: %2.</source>
        <translation>Impossible de changer la sonie de %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>loudness %1 instead of %2: the gain stops where the true peak reaches %3 dBTP</source>
        <translation>sonie de %1 au lieu de %2&#xa0;: le gain s’arrête là où le true peak atteint %3 dBTP</translation>
    </message>
    <message>
        <source>loudness %1 instead of %2 as the encoder wrote it</source>
        <translation>sonie de %1 au lieu de %2 telle que l’encodeur l’a écrite</translation>
    </message>
    <message>
        <source>true peak %1 dBTP, above the ceiling of %2 dBTP, as the encoder wrote it</source>
        <translation>true peak de %1 dBTP, au-dessus du plafond de %2 dBTP, tel que l’encodeur l’a écrit</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; was not found; install the %3 package.</source>
        <translation>L’encodeur %1 &apos;%2&apos; est introuvable&#xa0;; installez le paquet %3.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist; choose an existing destination folder.</source>
        <translation>Le dossier %1 n’existe pas&#xa0;; choisissez un dossier de destination existant.</translation>
    </message>
    <message>
        <source>Cannot write %1 in %2: the folder takes no new files; choose a folder you can write to.</source>
        <translation>Impossible d’écrire %1 dans %2&#xa0;: le dossier n’accepte pas de nouveaux fichiers&#xa0;; choisissez un dossier accessible en écriture.</translation>
    </message>
    <message>
        <source>Cannot write %1 in %2: %3; choose a folder you can write to.</source>
        <translation>Impossible d’écrire %1 dans %2&#xa0;: %3&#xa0;; choisissez un dossier accessible en écriture.</translation>
    </message>
    <message>
        <source>Cannot write %1: the disk is full.</source>
        <translation>Impossible d’écrire %1&#xa0;: le disque est plein.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>Impossible d’écrire %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>the source ends at %1 of the %2 it states: %3 is missing (the file is incomplete)</source>
        <translation>la source se termine à %1 sur les %2 annoncées&#xa0;: il manque %3 (le fichier est incomplet)</translation>
    </message>
    <message>
        <source>1 damaged sample in the source (not a number, infinite or far beyond full scale; the first at %1) was written as silence</source>
        <translation>1 échantillon endommagé dans la source (pas un nombre, infini ou bien au-delà de la pleine échelle&#xa0;; le premier à %1) a été écrit comme du silence</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged samples in the source (not a number, infinite or far beyond full scale; the first at %1) were written as silence</source>
        <translation>
            <numerusform>%n échantillon endommagé dans la source (pas un nombre, infini ou bien au-delà de la pleine échelle&#xa0;; le premier à %1) a été écrit comme du silence</numerusform>
            <numerusform>%n échantillons endommagés dans la source (pas un nombre, infinis ou bien au-delà de la pleine échelle&#xa0;; le premier à %1) ont été écrits comme du silence</numerusform>
        </translation>
    </message>
    <message>
        <source>The WMA encoder cannot write %1 Kbps at %2 Hz %3; choose another bit rate.</source>
        <translation>L’encodeur WMA ne peut pas écrire %1 Kbps à %2 Hz %3&#xa0;; choisissez un autre débit.</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; could not be started: %3.</source>
        <translation>L’encodeur %1 &apos;%2&apos; n’a pas pu démarrer&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Cannot start writing %1: %2.</source>
        <translation>Impossible de commencer à écrire %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; failed: %3.</source>
        <translation>L’encodeur %1 &apos;%2&apos; a échoué&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Writing %1 failed: %2.</source>
        <translation>L’écriture de %1 a échoué&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Converting %1 failed: %2.</source>
        <translation>La conversion de %1 a échoué&#xa0;: %2.</translation>
    </message>
    <message>
        <source>%1 is a folder in the way of the output&apos;s part file %2; remove it.</source>
        <translation>%1 est un dossier qui gêne le fichier partiel %2 de la sortie&#xa0;; supprimez-le.</translation>
    </message>
    <message>
        <source>The finished %1 could not take its name: %2.</source>
        <translation>Le fichier terminé %1 n’a pas pu prendre son nom&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>ConversionController</name>
    <message>
        <source>No bit rate is selected for %1 on the Format page; choose one and convert again.</source>
        <translation>Aucun débit n’est sélectionné pour %1 dans la page Format&#xa0;; choisissez-en un et relancez la conversion.</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>%1: skipped: exists (%2)%3</source>
        <translation>%1&#xa0;: ignoré&#xa0;: existe (%2)%3</translation>
    </message>
    <message>
        <source>; --overwrite replaces it</source>
        <translation>&#xa0;; --overwrite le remplace</translation>
    </message>
    <message>
        <source>%1: converted -&gt; %2%3</source>
        <translation>%1&#xa0;: converti -&gt; %2%3</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1&#xa0;: échec&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1: failed: album ReplayGain not written: %2</source>
        <translation>%1&#xa0;: échec&#xa0;: ReplayGain d’album non écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 converti(s)</translation>
    </message>
    <message>
        <source>%1 skipped</source>
        <translation>%1 ignoré(s)</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 en échec</translation>
    </message>
    <message>
        <source>%1 without album ReplayGain</source>
        <translation>%1 sans ReplayGain d’album</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrompu</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1&#xa0;: annulé</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>fichier ou dossier introuvable</translation>
    </message>
    <message>
        <source>a folder with no audio files (%1)</source>
        <translation>un dossier sans fichiers audio (%1)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1: standard output could not be written: %2
</source>
        <translation>%1&#xa0;: impossible d’écrire sur la sortie standard&#xa0;: %2
</translation>
    </message>
    <message>
        <source>%1: the audio engine could not start: %2
</source>
        <translation>%1&#xa0;: le moteur audio n’a pas pu démarrer&#xa0;: %2
</translation>
    </message>
    <message>
        <source>%1% of %2 files, %3 converting</source>
        <translation>%1% de %2 fichiers, %3 en cours</translation>
    </message>
    <message>
        <source>a folder with no audio files below it (%1)</source>
        <translation>un dossier sans fichiers audio en dessous (%1)</translation>
    </message>
</context>
<context>
    <name>ConvertOptions</name>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <translation>doit être un nombre entier de %1 à %2</translation>
    </message>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
    <message>
        <source>Convert the named files without a window (this command).</source>
        <translation>Convertir les fichiers nommés sans fenêtre (cette commande).</translation>
    </message>
    <message>
        <source>Ignore the settings the window saved: options left out take their defaults.</source>
        <translation>Ignorer les réglages enregistrés par la fenêtre&#xa0;: les options omises prennent leur valeur par défaut.</translation>
    </message>
    <message>
        <source>Output format: %1 (default: wav).</source>
        <translation>Format de sortie&#xa0;: %1 (par défaut&#xa0;: wav).</translation>
    </message>
    <message>
        <source>must be %1</source>
        <translation>doit être %1</translation>
    </message>
    <message>
        <source>must be %1%2</source>
        <translation>doit être %1%2</translation>
    </message>
    <message>
        <source>, or source</source>
        <translation>, ou source</translation>
    </message>
    <message>
        <source>Bit rate in kbps, for mp3, wma and opus. MP3: 32 to 320 from 32000 Hz up, 8 to 160 below (default: 128); WMA: one the encoder offers for the rate and channels (default: the highest); Opus: %1 (default: 128 stereo, 64 mono).</source>
        <translation>Débit en kbps, pour mp3, wma et opus. MP3&#xa0;: 32 à 320 à partir de 32000 Hz, 8 à 160 en dessous (par défaut&#xa0;: 128)&#xa0;; WMA&#xa0;: un débit que l’encodeur propose pour la fréquence et les canaux (par défaut&#xa0;: le plus élevé)&#xa0;; Opus&#xa0;: %1 (par défaut&#xa0;: 128 stéréo, 64 mono).</translation>
    </message>
    <message>
        <source>FLAC compression level, 0 (fastest) to 8 (smallest) (default: %1).</source>
        <translation>Niveau de compression FLAC, de 0 (plus rapide) à 8 (plus petit) (par défaut&#xa0;: %1).</translation>
    </message>
    <message>
        <source>must be a number from %1 to %2</source>
        <translation>doit être un nombre de %1 à %2</translation>
    </message>
    <message>
        <source>Convert every file to this key, one of the 24 (&quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot;, &quot;Eb&quot;): each file&apos;s own key is detected first and moved by at most 6 semitones.</source>
        <translation>Convertir chaque fichier dans cette tonalité, l’une des 24 («&#xa0;A minor&#xa0;», «&#xa0;Am&#xa0;», «&#xa0;F#m&#xa0;», «&#xa0;Eb&#xa0;»)&#xa0;: la tonalité propre de chaque fichier est d’abord détectée puis déplacée d’au plus 6 demi-tons.</translation>
    </message>
    <message>
        <source>must be one of the 24 keys, as &quot;C major&quot;, &quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot; or &quot;Eb&quot;</source>
        <translation>doit être l’une des 24 tonalités, comme «&#xa0;C major&#xa0;», «&#xa0;A minor&#xa0;», «&#xa0;Am&#xa0;», «&#xa0;F#m&#xa0;» ou «&#xa0;Eb&#xa0;»</translation>
    </message>
    <message>
        <source>Bring every output to this loudness (EBU R128, true peak at most -1 dBTP): %1, or keep (the default).</source>
        <translation>Amener chaque sortie à cette sonie (EBU R128, true peak au plus -1 dBTP)&#xa0;: %1, ou keep (par défaut).</translation>
    </message>
    <message>
        <source>must be %1 or keep</source>
        <translation>doit être %1 ou keep</translation>
    </message>
    <message>
        <source>Write ReplayGain 2.0 track gain and peak tags to every output (and album gain for the files of one run).</source>
        <translation>Écrire les étiquettes ReplayGain 2.0 de gain et de crête de piste dans chaque sortie (et le gain d’album pour les fichiers d’une même exécution).</translation>
    </message>
    <message>
        <source>Change tempo and key with the fast stretcher (SoundTouch).</source>
        <translation>Changer le tempo et la tonalité avec l’étireur rapide (SoundTouch).</translation>
    </message>
    <message>
        <source>Change tempo and key with the high-quality stretcher (Rubber Band; the default).</source>
        <translation>Changer le tempo et la tonalité avec l’étireur haute qualité (Rubber Band&#xa0;; par défaut).</translation>
    </message>
    <message>
        <source>Convert each source from this time on: seconds (&quot;75.5&quot;) or minutes and seconds (&quot;1:15.500&quot;), exact to the sample (default: its beginning).</source>
        <translation>Convertir chaque source à partir de ce moment&#xa0;: secondes («&#xa0;75.5&#xa0;») ou minutes et secondes («&#xa0;1:15.500&#xa0;»), à l’échantillon près (par défaut&#xa0;: son début).</translation>
    </message>
    <message>
        <source>must be seconds (&quot;75.5&quot;) or minutes and seconds (&quot;1:15.500&quot;)</source>
        <translation>doit être en secondes («&#xa0;75.5&#xa0;») ou en minutes et secondes («&#xa0;1:15.500&#xa0;»)</translation>
    </message>
    <message>
        <source>Convert each source up to this time, as --start takes it (default: its end).</source>
        <translation>Convertir chaque source jusqu’à ce moment, au format de --start (par défaut&#xa0;: sa fin).</translation>
    </message>
    <message>
        <source>must come after --start</source>
        <translation>doit venir après --start</translation>
    </message>
    <message>
        <source>Write the outputs into DIR, an existing folder (default: beside each source).</source>
        <translation>Écrire les sorties dans DIR, un dossier existant (par défaut&#xa0;: à côté de chaque source).</translation>
    </message>
    <message>
        <source>must be an existing folder</source>
        <translation>doit être un dossier existant</translation>
    </message>
    <message>
        <source>Leave outputs that exist already, and count them as done.</source>
        <translation>Laisser les sorties qui existent déjà et les compter comme faites.</translation>
    </message>
    <message>
        <source>Files converted at once, 1 to %1 (default: one per processor core).</source>
        <translation>Fichiers convertis en même temps, de 1 à %1 (par défaut&#xa0;: un par cœur de processeur).</translation>
    </message>
    <message>
        <source>--%1: WMA at %2 Hz is %3 only</source>
        <translation>--%1&#xa0;: le WMA à %2 Hz n’existe qu’en %3</translation>
    </message>
    <message>
        <source>--quality: does not apply to %1</source>
        <translation>--quality&#xa0;: ne s’applique pas à %1</translation>
    </message>
    <message>
        <source>--level: does not apply to %1</source>
        <translation>--level&#xa0;: ne s’applique pas à %1</translation>
    </message>
    <message>
        <source>--rate: does not apply to %1 (it encodes at 48000 Hz)</source>
        <translation>--rate&#xa0;: ne s’applique pas à %1 (il encode à 48000 Hz)</translation>
    </message>
    <message>
        <source>--bitrate: does not apply to %1</source>
        <translation>--bitrate&#xa0;: ne s’applique pas à %1</translation>
    </message>
    <message>
        <source>--rate %1: %2 takes no %3 bit rate at this rate</source>
        <translation>--rate %1&#xa0;: %2 n’offre aucun débit %3 à cette fréquence</translation>
    </message>
    <message>
        <source>--bitrate %1: %2 takes %3</source>
        <translation>--bitrate %1&#xa0;: %2 accepte %3</translation>
    </message>
    <message>
        <source>--bitrate %1: %2 at %3 Hz %4 takes %5</source>
        <translation>--bitrate %1&#xa0;: %2 à %3 Hz %4 accepte %5</translation>
    </message>
    <message>
        <source>the window&apos;s destination folder &quot;%1&quot; does not exist: give --to DIR or --same-folder</source>
        <translation>le dossier de destination de la fenêtre «&#xa0;%1&#xa0;» n’existe pas&#xa0;: indiquez --to DIR ou --same-folder</translation>
    </message>
    <message>
        <source>no files named</source>
        <translation>aucun fichier indiqué</translation>
    </message>
    <message>
        <source>

Options left out take the values the window saved last (the output format, the Format and
Destination pages); --defaults ignores them. Tempo and key start at 100 % and 0.
With --to-bpm or --to-key each file is analysed before it converts; a file whose tempo or key
is not detected, or that would need more than the tempo range, is converted as near as it
goes, and its line says so (&quot;converted -&gt; OUTPUT (note)&quot;).
An output that exists already is skipped and reported unless --overwrite or --skip-existing
is given; the program never asks.

Standard error shows one line per file as it ends (&quot;converted&quot;, &quot;skipped: exists&quot;,
&quot;failed: reason&quot;), and a progress line when it is a terminal. Standard output stays empty.
Names in these lines are escaped as a TSV reader takes them: tab, newline, carriage return
and backslash as \t, \n, \r and \\, a byte that is not UTF-8 as \xE9.

Exit status: 0 every file converted or skipped by --skip-existing; 1 a file failed, or an
existing output was skipped without --skip-existing; 2 a usage error; 130 interrupted
(Ctrl-C, SIGTERM or SIGHUP): running conversions stop, their partial outputs are removed,
finished outputs stay.
</source>
        <translation>

Les options omises prennent les valeurs enregistrées en dernier par la fenêtre (le format de sortie,
les pages Format et Destination)&#xa0;; --defaults les ignore. Le tempo et la tonalité partent de 100&#xa0;% et 0.
Avec --to-bpm ou --to-key, chaque fichier est analysé avant sa conversion&#xa0;; un fichier dont le tempo
ou la tonalité n’est pas détecté, ou qui dépasserait la plage de tempo, est converti au plus près
et sa ligne l’indique («&#xa0;converti -&gt; SORTIE (remarque)&#xa0;»).
Une sortie qui existe déjà est ignorée et signalée, sauf avec --overwrite ou --skip-existing&#xa0;;
le programme ne pose jamais de question.

La sortie d’erreur affiche une ligne par fichier à la fin de celui-ci («&#xa0;converti&#xa0;», «&#xa0;ignoré&#xa0;: existe&#xa0;»,
«&#xa0;échec&#xa0;: raison&#xa0;»), et une ligne de progression si c’est un terminal. La sortie standard reste vide.
Les noms dans ces lignes sont échappés comme un lecteur TSV les attend&#xa0;: tabulation, saut de ligne,
retour chariot et barre oblique inverse en \t, \n, \r et \\, un octet qui n’est pas de l’UTF-8 en \xE9.

Code de sortie&#xa0;: 0 chaque fichier converti ou ignoré par --skip-existing&#xa0;; 1 un fichier a échoué, ou une
sortie existante a été ignorée sans --skip-existing&#xa0;; 2 une erreur d’utilisation&#xa0;; 130 interrompu
(Ctrl-C, SIGTERM ou SIGHUP)&#xa0;: les conversions en cours s’arrêtent, leurs sorties partielles sont
supprimées, les sorties terminées restent.
</translation>
    </message>
    <message>
        <source>Show this help, with every option&apos;s range, and end.</source>
        <translation>Afficher cette aide, avec la plage de chaque option, et quitter.</translation>
    </message>
    <message>
        <source>Audio files or folders.</source>
        <translation>Fichiers ou dossiers audio.</translation>
    </message>
    <message>
        <source>%1: %2
Try &quot;%1 --convert --help&quot; for the options and their ranges.
</source>
        <translation>%1&#xa0;: %2
Essayez «&#xa0;%1 --convert --help&#xa0;» pour les options et leurs plages.
</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be given together</source>
        <translation>%1 et %2 ne peuvent pas être donnés ensemble</translation>
    </message>
    <message>
        <source>an empty file name was given</source>
        <translation>un nom de fichier vide a été donné</translation>
    </message>
    <message>
        <source>One channel.</source>
        <translation>Un canal.</translation>
    </message>
    <message>
        <source>Two channels (the default).</source>
        <translation>Deux canaux (par défaut).</translation>
    </message>
    <message>
        <source>Write each output beside its source.</source>
        <translation>Écrire chaque sortie à côté de sa source.</translation>
    </message>
    <message>
        <source>Replace outputs that exist already.</source>
        <translation>Remplacer les sorties qui existent déjà.</translation>
    </message>
    <message>
        <source>Sample rate in Hz: %1 (default: %2); for flac also &quot;source&quot; (the source&apos;s own rate); not for opus (always 48000 inside).</source>
        <translation>Fréquence d’échantillonnage en Hz&#xa0;: %1 (par défaut&#xa0;: %2)&#xa0;; pour flac aussi «&#xa0;source&#xa0;» (la fréquence de la source)&#xa0;; pas pour opus (toujours 48000 en interne).</translation>
    </message>
    <message>
        <source>OGG quality, %1 (smallest) to %2 (best) (default: %3).</source>
        <translation>Qualité OGG, de %1 (plus petit) à %2 (meilleure) (par défaut&#xa0;: %3).</translation>
    </message>
    <message>
        <source>Tempo in percent of the source&apos;s, %1 to %2 (default: 100).</source>
        <translation>Tempo en pourcentage de celui de la source, de %1 à %2 (par défaut&#xa0;: 100).</translation>
    </message>
    <message>
        <source>Key shift in semitones, %1 to %2 (default: 0).</source>
        <translation>Transposition en demi-tons, de %1 à %2 (par défaut&#xa0;: 0).</translation>
    </message>
    <message>
        <source>Convert every file to this tempo, %1 to %2 BPM (decimals allowed): each file&apos;s own tempo is detected first; the change is held to %3 to %4 %.</source>
        <translation>Convertir chaque fichier à ce tempo, de %1 à %2 BPM (décimales permises)&#xa0;: le tempo propre de chaque fichier est d’abord détecté&#xa0;; le changement reste entre %3 et %4&#xa0;%.</translation>
    </message>
    <message>
        <source>A folder stands for the audio files in its subfolders too, in name order (hidden files and folders left out).</source>
        <translation>Un dossier représente aussi les fichiers audio de ses sous-dossiers, dans l’ordre des noms (fichiers et dossiers cachés exclus).</translation>
    </message>
    <message>
        <source>Also convert the files named in FILE, one per line (&quot;-&quot;: standard input), so that GNU Parallel or xargs can hand each machine its share.</source>
        <translation>Convertir aussi les fichiers nommés dans FILE, un par ligne («&#xa0;-&#xa0;»&#xa0;: entrée standard), pour que GNU Parallel ou xargs puisse donner sa part à chaque machine.</translation>
    </message>
    <message>
        <source>must be a file, or - for standard input</source>
        <translation>doit être un fichier, ou - pour l’entrée standard</translation>
    </message>
    <message>
        <source>The names of --files-from end with a NUL character instead of a newline (find -print0), so that any name can be given.</source>
        <translation>Les noms de --files-from se terminent par un caractère NUL au lieu d’un saut de ligne (find -print0), pour que tout nom puisse être donné.</translation>
    </message>
    <message>
        <source>Usage: %1 --convert [options] FILE...
Converts audio files from a terminal or a script, without a window: the same conversion,
naming and tags as the window&apos;s Convert. A named folder stands for the supported audio
files directly in it (with --recursive, below it):
  %2
A cue sheet (or a CD image with its sheet beside it) stands for the sheet&apos;s tracks, each
named and tagged from the sheet.
A file named twice (under any spelling, also through links) is converted once. A source
is never overwritten: an output that would take its place gets &quot;-CONVERTED&quot; in its name.
Each output is written under a hidden name (&quot;.NAME.zephra-part&quot;) and takes its own name
only when complete, so an interrupted run leaves no cut file that looks finished.

</source>
        <translation>Usage&#xa0;: %1 --convert [options] FICHIER...
Convertit des fichiers audio depuis un terminal ou un script, sans fenêtre&#xa0;: la même conversion,
le même nommage et les mêmes étiquettes que «&#xa0;Convertir&#xa0;» dans la fenêtre. Un dossier nommé
représente les fichiers audio pris en charge qu’il contient directement (avec --recursive, en dessous)&#xa0;:
  %2
Une feuille cue (ou une image de CD avec sa feuille à côté) représente les pistes de la feuille,
chacune nommée et étiquetée d’après elle.
Un fichier nommé deux fois (quelle que soit l’écriture, aussi par des liens) est converti une fois.
Une source n’est jamais écrasée&#xa0;: une sortie qui prendrait sa place reçoit «&#xa0;-CONVERTED&#xa0;» dans son nom.
Chaque sortie est écrite sous un nom caché («&#xa0;.NOM.zephra-part&#xa0;») et ne prend son nom
qu’une fois complète&#xa0;: une exécution interrompue ne laisse aucun fichier tronqué qui semble terminé.

</translation>
    </message>
    <message>
        <source>--null: only with --files-from</source>
        <translation>--null&#xa0;: seulement avec --files-from</translation>
    </message>
    <message>
        <source>--files-from %1: cannot be read: %2</source>
        <translation>--files-from %1&#xa0;: illisible&#xa0;: %2</translation>
    </message>
    <message>
        <source>Fine pitch in cents (hundredths of a semitone), %1 to %2, added to the key shift (default: 0).</source>
        <translation>Accord fin en cents (centièmes de demi-ton), de %1 à %2, ajouté au changement de ton (par défaut : 0).</translation>
    </message>
    <message>
        <source>Tune every file to A = 440 Hz: each file&apos;s tuning is detected first and its own cents bring it there (with --to-key too).</source>
        <translation>Accorder chaque fichier à La = 440 Hz : l&apos;accord de chaque fichier est d&apos;abord détecté, ses propres cents l&apos;y amènent (aussi avec --to-key).</translation>
    </message>
</context>
<context>
    <name>CueSheet</name>
    <message>
        <source>the cue sheet %1 cannot be read: %2</source>
        <translation>la feuille cue %1 est illisible&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is too large for a cue sheet</source>
        <translation>%1 est trop volumineux pour une feuille cue</translation>
    </message>
    <message>
        <source>%1 is not a cue sheet libcue can read (no tracks found)</source>
        <translation>%1 n’est pas une feuille cue lisible par libcue (aucune piste trouvée)</translation>
    </message>
    <message>
        <source>the audio file %1 named by %2 is not beside it</source>
        <translation>le fichier audio %1 nommé par %2 n’est pas à côté</translation>
    </message>
    <message>
        <source>track %1 of %2 has no INDEX 01</source>
        <translation>la piste %1 de %2 n’a pas d’INDEX 01</translation>
    </message>
    <message>
        <source>%1 has no audio tracks</source>
        <translation>%1 n’a aucune piste audio</translation>
    </message>
    <message>
        <source>track %1 of %2 starts before track %3 does</source>
        <translation>la piste %1 de %2 commence avant la piste %3</translation>
    </message>
</context>
<context>
    <name>DesktopSignals</name>
    <message>
        <source>1 file converted</source>
        <translation>1 fichier converti</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n fichier converti</numerusform>
            <numerusform>%n fichiers convertis</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Conversion terminée avec des échecs</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n ignoré</numerusform>
            <numerusform>%n ignorés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationPage</name>
    <message>
        <source>Step 3: Choose destination folder</source>
        <translation>Étape 3&#xa0;: choisir le dossier de destination</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Dossier de destination</translation>
    </message>
    <message>
        <source>This program will NEVER delete/overwrite original files!</source>
        <translation>Ce programme ne supprime/n’écrase JAMAIS les fichiers d’origine&#xa0;!</translation>
    </message>
    <message>
        <source>For conversion to same file format (mp3-&gt;mp3 with different tempo for example) please choose &quot;other folder&quot; option for destination,otherwise an &quot;converted&quot; tag will be added to the end of converted filename.</source>
        <translation>Pour une conversion vers le même format (mp3-&gt;mp3 avec un autre tempo, par exemple), choisissez l’option «&#xa0;Autre dossier&#xa0;» comme destination, sinon «&#xa0;converted&#xa0;» sera ajouté à la fin du nom du fichier converti.</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemple&#xa0;: %1</translation>
    </message>
    <message>
        <source>Sa&amp;me as file&apos;s source folder</source>
        <translation>Même dossier que la &amp;source</translation>
    </message>
    <message>
        <source>&amp;Other folder</source>
        <translation>Autre &amp;dossier</translation>
    </message>
    <message>
        <source>Bro&amp;wse</source>
        <translation>&amp;Parcourir</translation>
    </message>
    <message>
        <source>O&amp;verwrite existing files</source>
        <translation>Écraser les fichiers e&amp;xistants</translation>
    </message>
    <message>
        <source>Output names</source>
        <translation>Noms des fichiers créés</translation>
    </message>
    <message>
        <source>Keep &amp;folder structure</source>
        <translation>&amp;Garder l&apos;arborescence</translation>
    </message>
    <message>
        <source>With &quot;Other folder&quot;: each output keeps its source&apos;s folders below the folder the sources have in common.</source>
        <translation>Avec « Autre dossier » : chaque fichier créé garde les dossiers de sa source sous le dossier commun aux sources.</translation>
    </message>
    <message>
        <source>&amp;Name pattern:</source>
        <translation>Modèle de &amp;nom :</translation>
    </message>
    <message>
        <source>{albumartist}/{album}/{track:02} - {title}</source>
        <translation>{albumartist}/{album}/{track:02} - {title}</translation>
    </message>
    <message>
        <source>Empty: each output keeps its source&apos;s name. Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; &quot;/&quot; makes folders.</source>
        <translation>Vide : chaque fichier créé garde le nom de sa source. Champs : {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name} ; « / » crée des dossiers.</translation>
    </message>
    <message>
        <source>Name pattern</source>
        <translation>Modèle de nom</translation>
    </message>
    <message>
        <source>Writes each output beside its source</source>
        <translation>Écrit chaque fichier à côté de sa source</translation>
    </message>
    <message>
        <source>Writes the outputs to the folder below</source>
        <translation>Écrit les fichiers dans le dossier ci-dessous</translation>
    </message>
    <message>
        <source>The folder the outputs go to with &quot;Other folder&quot;</source>
        <translation>Le dossier où vont les fichiers avec « Autre dossier »</translation>
    </message>
    <message>
        <source>Chooses the destination folder</source>
        <translation>Choisit le dossier de destination</translation>
    </message>
    <message>
        <source>Replaces an output that already exists; unchecked, you are asked for each one</source>
        <translation>Remplace un fichier qui existe déjà ; décoché, la question est posée pour chacun</translation>
    </message>
</context>
<context>
    <name>DetailsBox</name>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Every file with its whole reason</source>
        <translation>Chaque fichier avec sa raison complète</translation>
    </message>
    <message>
        <source>&amp;Show Details...</source>
        <translation>&amp;Afficher les détails...</translation>
    </message>
    <message>
        <source>Shows or hides every file with its whole reason</source>
        <translation>Affiche ou masque chaque fichier avec sa raison complète</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copies the message and every file&apos;s reason</source>
        <translation>Copie le message et la raison de chaque fichier</translation>
    </message>
    <message>
        <source>Hide &amp;Details...</source>
        <translation>Masquer les &amp;détails...</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>The message; it scrolls when it is taller than the screen</source>
        <translation>Le message ; il défile s&apos;il est plus haut que l&apos;écran</translation>
    </message>
    <message>
        <source>Closes this message</source>
        <translation>Ferme ce message</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>(Error code: %1)</source>
        <translation>(Code d’erreur&#xa0;: %1)</translation>
    </message>
</context>
<context>
    <name>EngineFailure</name>
    <message>
        <source>engine error %1</source>
        <translation>erreur du moteur %1</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Supported Audio files (%1)</source>
        <translation>Fichiers audio pris en charge (%1)</translation>
    </message>
    <message>
        <source>Not analysed: %1</source>
        <translation>Non analysé&#xa0;: %1</translation>
    </message>
    <message>
        <source>The file&apos;s tag says %1 BPM</source>
        <translation>L’étiquette du fichier indique %1 BPM</translation>
    </message>
    <message>
        <source>The file&apos;s tag says %1</source>
        <translation>L’étiquette du fichier indique %1</translation>
    </message>
    <message>
        <source>The detected figures are what a target tempo or key uses.</source>
        <translation>Un tempo ou une tonalité cible utilise les valeurs détectées.</translation>
    </message>
</context>
<context>
    <name>FileListController</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cancel adding folders</source>
        <translation>Annuler l’ajout des dossiers</translation>
    </message>
    <message>
        <source>Adding folders: looking for audio files...</source>
        <translation>Ajout des dossiers&#xa0;: recherche de fichiers audio...</translation>
    </message>
    <message>
        <source>Adding folders: %1 audio files found</source>
        <translation>Ajout des dossiers&#xa0;: %1 fichiers audio trouvés</translation>
    </message>
    <message numerus="yes">
        <source>%n audio files added from the folders.</source>
        <translation>
            <numerusform>%n fichier audio ajouté depuis les dossiers.</numerusform>
            <numerusform>%n fichiers audio ajoutés depuis les dossiers.</numerusform>
        </translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ajouter un dossier</translation>
    </message>
    <message>
        <source>Cue sheets of CD images (*.cue)</source>
        <translation>Fiches cue d’images de CD (*.cue)</translation>
    </message>
    <message>
        <source>These cue sheets could not be read:</source>
        <translation>Ces fiches cue n’ont pas pu être lues :</translation>
    </message>
</context>
<context>
    <name>FilesPage</name>
    <message>
        <source>Step 1: Choose source files</source>
        <translation>Étape 1&#xa0;: choisir les fichiers sources</translation>
    </message>
    <message>
        <source>Source files</source>
        <translation>Fichiers sources</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonalité</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Sonie</translation>
    </message>
    <message>
        <source>Add &amp;folder...</source>
        <translation>U&amp;n dossier...</translation>
    </message>
    <message>
        <source>Adds every audio file in a folder and its subfolders, hidden ones left out.</source>
        <translation>Ajoute chaque fichier audio d’un dossier et de ses sous-dossiers, sauf les éléments cachés.</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Accord</translation>
    </message>
    <message>
        <source>&amp;Add files...</source>
        <translation>A&amp;jouter...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>R&amp;etirer</translation>
    </message>
    <message>
        <source>Remo&amp;ve all</source>
        <translation>Tout ret&amp;irer</translation>
    </message>
    <message>
        <source>&amp;Check all</source>
        <translation>Tout &amp;cocher</translation>
    </message>
    <message>
        <source>U&amp;ncheck all</source>
        <translation>Tout &amp;décocher</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>Inver&amp;ser</translation>
    </message>
    <message>
        <source>Sho&amp;w path</source>
        <translation>Voir c&amp;hemin</translation>
    </message>
    <message>
        <source>New for&amp;mat:</source>
        <translation>&amp;Format :</translation>
    </message>
    <message>
        <source>C&amp;onvert</source>
        <translation>Con&amp;vertir</translation>
    </message>
    <message>
        <source>The files to convert with their length, tempo, key, loudness and tuning; the checked ones are converted</source>
        <translation>Les fichiers à convertir avec leur durée, tempo, ton, sonie et accord ; les fichiers cochés sont convertis</translation>
    </message>
    <message>
        <source>Chooses audio files to add to the list</source>
        <translation>Choisit des fichiers audio à ajouter à la liste</translation>
    </message>
    <message>
        <source>Takes the selected file off the list</source>
        <translation>Retire le fichier sélectionné de la liste</translation>
    </message>
    <message>
        <source>Empties the list</source>
        <translation>Vide la liste</translation>
    </message>
    <message>
        <source>Checks every file in the list</source>
        <translation>Coche chaque fichier de la liste</translation>
    </message>
    <message>
        <source>Unchecks every file in the list</source>
        <translation>Décoche chaque fichier de la liste</translation>
    </message>
    <message>
        <source>Checks the unchecked files and unchecks the others</source>
        <translation>Coche les fichiers non cochés et décoche les autres</translation>
    </message>
    <message>
        <source>Shows each file&apos;s folder in the list</source>
        <translation>Montre le dossier de chaque fichier dans la liste</translation>
    </message>
    <message>
        <source>The format the checked files are converted to</source>
        <translation>Le format dans lequel les fichiers cochés sont convertis</translation>
    </message>
    <message>
        <source>Converts every checked file</source>
        <translation>Convertit chaque fichier coché</translation>
    </message>
</context>
<context>
    <name>FormatPage</name>
    <message>
        <source>Keep as is</source>
        <translation>Inchangée</translation>
    </message>
    <message>
        <source>Normalise to −%1 LUFS</source>
        <translation>Normaliser à −%1 LUFS</translation>
    </message>
    <message>
        <source>Step 2: Set new format parameters</source>
        <translation>Étape 2&#xa0;: régler les paramètres du nouveau format</translation>
    </message>
    <message>
        <source>Wav settings</source>
        <translation>Réglages Wav</translation>
    </message>
    <message>
        <source>Sample rate:</source>
        <translation>Échantillonnage&#xa0;:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Canaux&#xa0;:</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stéréo</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Mp3 settings</source>
        <translation>Réglages Mp3</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Débit&#xa0;:</translation>
    </message>
    <message>
        <source>Wma settings</source>
        <translation>Réglages Wma</translation>
    </message>
    <message>
        <source>Ogg settings</source>
        <translation>Réglages Ogg</translation>
    </message>
    <message>
        <source>Specify quality, between -1 (very low) and 10 (very high) instead of specifying a particular bitrate. The default quality level is 3.</source>
        <translation>Indiquez une qualité entre -1 (très basse) et 10 (très haute) au lieu d’un débit précis. La qualité par défaut est 3.</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Haute qualité</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>High quality sounds cleaner; Fast converts sooner.</source>
        <translation>Haute qualité sonne plus net&#xa0;; Rapide finit plus tôt.</translation>
    </message>
    <message>
        <source>Flac settings</source>
        <translation>Réglages Flac</translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation>Compression&#xa0;:</translation>
    </message>
    <message>
        <source>Bit depth:</source>
        <translation>Résolution&#xa0;:</translation>
    </message>
    <message>
        <source>16/24-bit: 24-bit when the source has more than 16 bits, else 16-bit</source>
        <translation>16/24 bits&#xa0;: 24 bits si la source a plus de 16 bits, sinon 16 bits</translation>
    </message>
    <message>
        <source>Opus settings</source>
        <translation>Réglages Opus</translation>
    </message>
    <message>
        <source>Brings every output to the same loudness (EBU R128), its true peak at most -1 dBTP.</source>
        <translation>Amène chaque sortie à la même sonie (EBU R128), avec un true peak d’au plus -1 dBTP.</translation>
    </message>
    <message>
        <source>Writes ReplayGain 2.0 track gain and peak to every output, and the album&apos;s when all outputs go to one folder.</source>
        <translation>Écrit le gain et la crête ReplayGain 2.0 de piste dans chaque sortie, et ceux de l’album quand toutes les sorties vont dans un même dossier.</translation>
    </message>
    <message>
        <source>16/24-bit</source>
        <translation>16/24 bits</translation>
    </message>
    <message>
        <source>16-bit</source>
        <translation>16 bits</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucun)</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Préréglage</translation>
    </message>
    <message>
        <source>Sets the output format and this page&apos;s settings to a saved set.</source>
        <translation>Règle le format de sortie et les réglages de cette page sur un ensemble enregistré.</translation>
    </message>
    <message>
        <source>Keeps the output format and this page&apos;s settings under a name.</source>
        <translation>Conserve le format de sortie et les réglages de cette page sous un nom.</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>Re&amp;nommer...</translation>
    </message>
    <message>
        <source>Gives the chosen preset another name.</source>
        <translation>Donne un autre nom au préréglage choisi.</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Deletes the chosen preset.</source>
        <translation>Supprime le préréglage choisi.</translation>
    </message>
    <message>
        <source>R&amp;eset all</source>
        <translation>Tout réta&amp;blir</translation>
    </message>
    <message>
        <source>Tempo and ke&amp;y:</source>
        <translation>Tem&amp;po et ton :</translation>
    </message>
    <message>
        <source>Loud&amp;ness:</source>
        <translation>Son&amp;ie :</translation>
    </message>
    <message>
        <source>Replay&amp;Gain</source>
        <translation>Repla&amp;yGain</translation>
    </message>
    <message>
        <source>Sample rate of the %1 files</source>
        <translation>Fréquence d&apos;échantillonnage des fichiers %1</translation>
    </message>
    <message>
        <source>Writes the %1 files in stereo</source>
        <translation>Écrit les fichiers %1 en stéréo</translation>
    </message>
    <message>
        <source>Writes the %1 files in mono</source>
        <translation>Écrit les fichiers %1 en mono</translation>
    </message>
    <message>
        <source>Bit rate of the %1 files</source>
        <translation>Débit des fichiers %1</translation>
    </message>
    <message>
        <source>Ogg quality</source>
        <translation>Qualité Ogg</translation>
    </message>
    <message>
        <source>Compression level of the Flac files: higher is smaller and slower, always lossless</source>
        <translation>Niveau de compression des fichiers Flac : plus haut est plus petit et plus lent, toujours sans perte</translation>
    </message>
    <message>
        <source>Preset:</source>
        <translation>Préréglage :</translation>
    </message>
    <message>
        <source>Sa&amp;ve preset...</source>
        <translation>&amp;Enregistrer...</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Warning!</source>
        <translation>Attention&#xa0;!</translation>
    </message>
    <message>
        <source>Unable to view help (*.qch). Update the Qt help system: install the &quot;libqt6help6&quot; and &quot;libqt6sql6-sqlite&quot; packages.</source>
        <translation>Impossible d’afficher l’aide (*.qch). Mettez à jour le système d’aide de Qt&#xa0;: installez les paquets «&#xa0;libqt6help6&#xa0;» et «&#xa0;libqt6sql6-sqlite&#xa0;».</translation>
    </message>
</context>
<context>
    <name>KeyShift</name>
    <message>
        <source>-12 (Octave down)</source>
        <translation>-12 (octave inférieure)</translation>
    </message>
    <message>
        <source>+12 (Octave up)</source>
        <translation>+12 (octave supérieure)</translation>
    </message>
    <message>
        <source>Original Key</source>
        <translation>Tonalité d’origine</translation>
    </message>
    <message>
        <source>%1%2 semitone</source>
        <translation>%1%2 demi-ton</translation>
    </message>
    <message>
        <source>%1%2 semitones</source>
        <translation>%1%2 demi-tons</translation>
    </message>
</context>
<context>
    <name>ListAnalysis</name>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>A = %1 Hz</source>
        <translation>La = %1 Hz</translation>
    </message>
    <message>
        <source>A = %1 Hz, %2 cents flat of A440</source>
        <translation>La = %1 Hz, %2 cents sous La 440</translation>
    </message>
    <message>
        <source>A = %1 Hz, %2 cents sharp of A440</source>
        <translation>La = %1 Hz, %2 cents au-dessus de La 440</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>&amp;1. Files   </source>
        <translation>&amp;1. Fichiers   </translation>
    </message>
    <message>
        <source>&amp;2. New Format Settings</source>
        <translation>&amp;2. Réglages du nouveau format</translation>
    </message>
    <message>
        <source>&amp;3. Destination</source>
        <translation>&amp;3. Destination</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Étapes</translation>
    </message>
    <message>
        <source>The three steps of a conversion: files, format, destination</source>
        <translation>Les trois étapes d&apos;une conversion : fichiers, format, destination</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Abo&amp;ut</source>
        <translation>À pr&amp;opos</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>{%1} is not a field; use title, artist, album, albumartist, genre, date, year, composer, track, disc or name</source>
        <translation>{%1} n’est pas un champ&#xa0;; utilisez title, artist, album, albumartist, genre, date, year, composer, track, disc ou name</translation>
    </message>
    <message>
        <source>the pattern is empty</source>
        <translation>le modèle est vide</translation>
    </message>
    <message>
        <source>the pattern names a path below the destination; it cannot start with &quot;/&quot;</source>
        <translation>le modèle désigne un chemin sous la destination&#xa0;; il ne peut pas commencer par «&#xa0;/&#xa0;»</translation>
    </message>
</context>
<context>
    <name>PlayerController</name>
    <message>
        <source>Cannot play</source>
        <translation>Lecture impossible</translation>
    </message>
    <message>
        <source>Tempo %1%</source>
        <translation>Tempo %1&#xa0;%</translation>
    </message>
    <message>
        <source>Key 0</source>
        <translation>Ton 0</translation>
    </message>
    <message>
        <source>Key %1%2</source>
        <translation>Ton %1%2</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonalité</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>No sound device</source>
        <translation>Aucun périphérique audio</translation>
    </message>
    <message>
        <source>Opening the sound device...</source>
        <translation>Ouverture du périphérique audio...</translation>
    </message>
    <message>
        <source>Loop %1 - %2</source>
        <translation>Boucle %1 - %2</translation>
    </message>
    <message>
        <source>No tuning known</source>
        <translation>Aucun accord connu</translation>
    </message>
    <message>
        <source>No beats found in this file</source>
        <translation>Aucun temps trouvé dans ce fichier</translation>
    </message>
    <message>
        <source>Loop snapped to bars</source>
        <translation>Boucle calée sur les mesures</translation>
    </message>
    <message>
        <source>Loop snapped to beats</source>
        <translation>Boucle calée sur les temps</translation>
    </message>
    <message>
        <source>Set A and B first</source>
        <translation>Définissez d'abord A et B</translation>
    </message>
</context>
<context>
    <name>PlayerStrip</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Vol</source>
        <translation>Vol</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonalité</translation>
    </message>
    <message>
        <source>Tempo 100%</source>
        <translation>Tempo 100&#xa0;%</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Convert every file to this tempo: each gets its own tempo from its detected BPM</source>
        <translation>Convertir chaque fichier à ce tempo&#xa0;: chacun reçoit son propre tempo d’après ses BPM détectés</translation>
    </message>
    <message>
        <source>Target BPM</source>
        <translation>BPM cible</translation>
    </message>
    <message>
        <source>Convert every file to this key: each moves by its own semitones from its detected key</source>
        <translation>Convertir chaque fichier dans cette tonalité&#xa0;: chacun est transposé de ses propres demi-tons depuis sa tonalité détectée</translation>
    </message>
    <message>
        <source>Target key</source>
        <translation>Tonalité cible</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Set loop start</source>
        <translation>Définir le début de la boucle</translation>
    </message>
    <message>
        <source>Set the loop&apos;s start (A) at the play position  [</source>
        <translation>Placer le début de la boucle (A) à la position de lecture  [</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Set loop end</source>
        <translation>Définir la fin de la boucle</translation>
    </message>
    <message>
        <source>Set the loop&apos;s end (B) at the play position  ]</source>
        <translation>Placer la fin de la boucle (B) à la position de lecture  ]</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Boucle</translation>
    </message>
    <message>
        <source>Repeat from B back to A while playing  L</source>
        <translation>Répéter de B à A pendant la lecture  L</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>Pa&amp;use</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Lect&amp;ure</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>A&amp;rrêt</translation>
    </message>
    <message>
        <source>&amp;Loop</source>
        <translation>&amp;Loop</translation>
    </message>
    <message>
        <source> ct</source>
        <translation> ct</translation>
    </message>
    <message>
        <source>Cents</source>
        <translation>Cents</translation>
    </message>
    <message>
        <source>Fine pitch in cents (hundredths of a semitone), added to the key, for preview and conversion</source>
        <translation>Accord fin en cents (centièmes de demi-ton), ajouté au ton, pour l&apos;écoute et la conversion</translation>
    </message>
    <message>
        <source>&amp;Tune to A440</source>
        <translation>Accorder 44&amp;0</translation>
    </message>
    <message>
        <source>Tune to A440</source>
        <translation>Accorder à La 440</translation>
    </message>
    <message>
        <source>Set the cents that bring the selected file&apos;s detected tuning to A = 440 Hz</source>
        <translation>Règle les cents qui amènent l&apos;accord détecté du fichier sélectionné à La = 440 Hz</translation>
    </message>
    <message>
        <source>to &amp;BPM</source>
        <translation>→ BP&amp;M</translation>
    </message>
    <message>
        <source>to &amp;key</source>
        <translation>→ &amp;ton</translation>
    </message>
    <message>
        <source>to A&amp;440</source>
        <translation>→ &amp;440</translation>
    </message>
    <message>
        <source>Convert every file tuned to A = 440 Hz: each gets its own cents from its detected tuning</source>
        <translation>Convertir chaque fichier accordé à La = 440 Hz : chacun reçoit ses propres cents d&apos;après son accord détecté</translation>
    </message>
    <message>
        <source>Plays the selected file, or pauses it  Space</source>
        <translation>Lit le fichier sélectionné ou le met en pause  Espace</translation>
    </message>
    <message>
        <source>Stops playing</source>
        <translation>Arrête la lecture</translation>
    </message>
    <message>
        <source>Where the file plays; Left and Right move 5 seconds</source>
        <translation>Où en est la lecture ; Gauche et Droite déplacent de 5 secondes</translation>
    </message>
    <message>
        <source>Volume of the preview</source>
        <translation>Volume de l&apos;écoute</translation>
    </message>
    <message>
        <source>Key change, for preview and conversion</source>
        <translation>Changement de ton, pour l&apos;écoute et la conversion</translation>
    </message>
    <message>
        <source>Tempo, for preview and conversion  + -</source>
        <translation>Tempo, pour l&apos;écoute et la conversion  + -</translation>
    </message>
    <message>
        <source>The tempo &quot;to BPM&quot; converts every file to</source>
        <translation>Le tempo vers lequel « → BPM » convertit chaque fichier</translation>
    </message>
    <message>
        <source>The key &quot;to key&quot; converts every file to</source>
        <translation>Le ton vers lequel « → ton » convertit chaque fichier</translation>
    </message>
    <message>
        <source>Snap</source>
        <translation>Caler</translation>
    </message>
    <message>
        <source>Snap to beats</source>
        <translation>Caler sur les temps</translation>
    </message>
    <message>
        <source>Move A and B to the nearest beats; with Shift or Ctrl held, to the nearest bar starts</source>
        <translation>Placer A et B sur les temps les plus proches ; avec Maj ou Ctrl enfoncée, sur les débuts de mesure les plus proches</translation>
    </message>
    <message>
        <source>Trainer</source>
        <translation>Rampe</translation>
    </message>
    <message>
        <source>Tempo trainer</source>
        <translation>Entraîneur de tempo</translation>
    </message>
    <message>
        <source>While the loop plays, raise the tempo step by step; Stop returns to the starting tempo</source>
        <translation>Pendant que la boucle joue, augmenter le tempo pas à pas ; Arrêt revient au tempo de départ</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Trainer's starting tempo</source>
        <translation>Tempo de départ de l'entraîneur</translation>
    </message>
    <message>
        <source>The tempo the trainer starts from, in percent</source>
        <translation>Le tempo de départ de l'entraîneur, en pourcentage</translation>
    </message>
    <message>
        <source>to </source>
        <translation>à </translation>
    </message>
    <message>
        <source>Trainer's final tempo</source>
        <translation>Tempo final de l'entraîneur</translation>
    </message>
    <message>
        <source>The tempo the trainer stops rising at, in percent</source>
        <translation>Le tempo auquel l'entraîneur cesse d'accélérer, en pourcentage</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Trainer's step</source>
        <translation>Pas de l'entraîneur</translation>
    </message>
    <message>
        <source>How much the tempo rises at each step, in percent</source>
        <translation>De combien le tempo augmente à chaque pas, en pourcentage</translation>
    </message>
    <message>
        <source>every </source>
        <translation>tous les </translation>
    </message>
    <message>
        <source>Passes per step</source>
        <translation>Passages par pas</translation>
    </message>
    <message>
        <source>How many passes of the loop are played before each step</source>
        <translation>Combien de passages de la boucle sont joués avant chaque pas</translation>
    </message>
    <message>
        <source>Convert loop</source>
        <translation>Convertir A-B</translation>
    </message>
    <message>
        <source>Convert only the loop from A to B, at this tempo, key and cents, to the chosen format and destination</source>
        <translation>Convertir seulement la boucle de A à B, à ce tempo, cette tonalité et ces cents, vers le format et la destination choisis</translation>
    </message>
</context>
<context>
    <name>PresetController</name>
    <message>
        <source>Comes with the program</source>
        <translation>Fourni avec le programme</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program and cannot be renamed; save it under another name.</source>
        <translation>« %1 » est fourni avec le programme et ne peut pas être renommé ; enregistrez-le sous un autre nom.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program and cannot be deleted.</source>
        <translation>« %1 » est fourni avec le programme et ne peut pas être supprimé.</translation>
    </message>
    <message>
        <source>Gives the chosen preset another name.</source>
        <translation>Donne un autre nom au préréglage choisi.</translation>
    </message>
    <message>
        <source>Deletes the chosen preset.</source>
        <translation>Supprime le préréglage choisi.</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Enregistrer le préréglage</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Nom du préréglage :</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program. Save your settings in its place? Deleting your preset later brings the program&apos;s back.</source>
        <translation>« %1 » est fourni avec le programme. Enregistrer vos réglages à sa place ? Supprimer plus tard votre préréglage ramène celui du programme.</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Replace it?</source>
        <translation>Un préréglage nommé « %1 » existe déjà. Le remplacer ?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Renommer le préréglage</translation>
    </message>
    <message>
        <source>New name of the preset:</source>
        <translation>Nouveau nom du préréglage :</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Supprimer le préréglage</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>Supprimer le préréglage « %1 » ?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Error initializing audio!</source>
        <translation>Erreur à l’initialisation de l’audio&#xa0;!</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Destination file already exists:</source>
        <translation>Le fichier de sortie existe :</translation>
    </message>
    <message>
        <source>Do you want to overwrite it?</source>
        <translation>Voulez-vous l’écraser&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>Overwrite &amp;all</source>
        <translation>Oui à &amp;tout</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>S&amp;kip all</source>
        <translation>Non à to&amp;ut</translation>
    </message>
    <message>
        <source>Replaces the existing file</source>
        <translation>Remplace le fichier existant</translation>
    </message>
    <message>
        <source>Replaces every existing file of this conversion</source>
        <translation>Remplace chaque fichier existant de cette conversion</translation>
    </message>
    <message>
        <source>Keeps the existing file and leaves its source out</source>
        <translation>Garde le fichier existant et laisse sa source de côté</translation>
    </message>
    <message>
        <source>Keeps every existing file of this conversion</source>
        <translation>Garde chaque fichier existant de cette conversion</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Converting 1/12</source>
        <translation>Conversion 1/12</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Source&#xa0;:</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destination&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Delete new files on cancel</source>
        <translation>&amp;Supprimer si annulé</translation>
    </message>
    <message>
        <source>Stops the conversion  Esc</source>
        <translation>Arrête la conversion  Échap</translation>
    </message>
    <message>
        <source>On Cancel, removes the files this conversion wrote</source>
        <translation>En cas d&apos;annulation, supprime les fichiers écrits par cette conversion</translation>
    </message>
    <message>
        <source>Progress of the file</source>
        <translation>Progression du fichier</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Mp3 encoding by LAME</source>
        <translation>Encodage Mp3 par LAME</translation>
    </message>
    <message>
        <source>Ogg encoding by Vorbis</source>
        <translation>Encodage Ogg par Vorbis</translation>
    </message>
    <message>
        <source>Licence: GPL-3.0-or-later</source>
        <translation>Licence&#xa0;: GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Langue&#xa0;: %1</translation>
    </message>
    <message>
        <source>Help pages: English for now</source>
        <translation>Pages d’aide&#xa0;: en anglais pour l’instant</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Closes this box</source>
        <translation>Ferme cette fenêtre</translation>
    </message>
</context>
<context>
    <name>TargetSettings</name>
    <message>
        <source>As source</source>
        <translation>Comme la source</translation>
    </message>
    <message>
        <source>%1 (fastest)</source>
        <translation>%1 (plus rapide)</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (par défaut)</translation>
    </message>
    <message>
        <source>%1 (smallest)</source>
        <translation>%1 (plus petit)</translation>
    </message>
</context>
<context>
    <name>TempoKeyPlan</name>
    <message>
        <source>no tempo detected, converted at 100 %</source>
        <translation>aucun tempo détecté, converti à 100&#xa0;%</translation>
    </message>
    <message>
        <source>%1 BPM is too far from %2 BPM, converted at %3 (%4 BPM)</source>
        <translation>%1 BPM est trop loin de %2 BPM, converti à %3 (%4 BPM)</translation>
    </message>
    <message>
        <source>no key detected, key kept</source>
        <translation>aucune tonalité détectée, tonalité conservée</translation>
    </message>
</context>
<context>
    <name>convertoptions</name>
    <message>
        <source>Start from the preset NAME (one the window saved, or one that comes with the program: %1); the options given change it.</source>
        <translation>Partir du préréglage NAME (un préréglage enregistré par la fenêtre ou fourni avec le programme&#xa0;: %1)&#xa0;; les options données le modifient.</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <translation>doit être l’un de %1</translation>
    </message>
    <message>
        <source>With --to: each output keeps its source&apos;s folders below the folder named (or, for a file named, below the working folder), the folders made as needed.</source>
        <translation>Avec --to&#xa0;: chaque sortie garde les dossiers de sa source sous le dossier nommé (ou, pour un fichier nommé, sous le dossier de travail), les dossiers étant créés au besoin.</translation>
    </message>
    <message>
        <source>Name each output from its tags, as &quot;{albumartist}/{album}/{track:02} - {title}&quot; (&quot;/&quot; makes folders). Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; an empty {albumartist} is {artist}, an empty {title} the source&apos;s name.</source>
        <translation>Nommer chaque sortie d’après ses étiquettes, par exemple «&#xa0;{albumartist}/{album}/{track:02} - {title}&#xa0;» («&#xa0;/&#xa0;» crée des dossiers). Champs&#xa0;: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}&#xa0;; un {albumartist} vide vaut {artist}, un {title} vide le nom de la source.</translation>
    </message>
</context>
</TS>

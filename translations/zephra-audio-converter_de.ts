<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AbLoop</name>
    <message>
        <source>Loop too short</source>
        <translation>Schleife zu kurz</translation>
    </message>
    <message>
        <source>Trainer: %1% (pass %2)</source>
        <translation>Trainer: %1 % (Durchgang %2)</translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>An unexpected error stopped the conversion.</source>
        <translation>Ein unerwarteter Fehler hat die Konvertierung abgebrochen.</translation>
    </message>
    <message>
        <source>The tempo and key of the file could not be worked out.</source>
        <translation>Tempo und Tonart der Datei konnten nicht ermittelt werden.</translation>
    </message>
    <message>
        <source>The file could not be converted.</source>
        <translation>Die Datei konnte nicht konvertiert werden.</translation>
    </message>
    <message>
        <source>album ReplayGain not written: %1</source>
        <translation>Album-ReplayGain nicht geschrieben: %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>BatchController</name>
    <message>
        <source>Choose destination folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Warnung!</translation>
    </message>
    <message>
        <source>Please choose destination folder!</source>
        <translation>Bitte einen Zielordner wählen!</translation>
    </message>
    <message>
        <source>Converting to %1 format</source>
        <translation>Konvertierung ins Format %1</translation>
    </message>
    <message>
        <source>Converting %1/%2</source>
        <translation>Konvertiere %1/%2</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>
... and %1 more, listed under Show Details.</source>
        <translation>
... und %1 weitere, aufgeführt unter „Details anzeigen“.</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Warnung!</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be converted:</source>
        <translation>%1 von %2 Dateien konnten nicht konvertiert werden:</translation>
    </message>
    <message>
        <source>

The other files were converted or skipped.</source>
        <translation>

Die übrigen Dateien wurden konvertiert oder übersprungen.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Completed Running Audio File Convert</source>
        <translation>Konvertierung der Audiodateien abgeschlossen</translation>
    </message>
    <message>
        <source>

Converted with a note:</source>
        <translation>

Mit Hinweis konvertiert:</translation>
    </message>
    <message>
        <source>Could not be converted:
</source>
        <translation>Konnten nicht konvertiert werden:
</translation>
    </message>
    <message>
        <source>Converted with a note:
</source>
        <translation>Mit Hinweis konvertiert:
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ZEPHRA! Audio Converter: converts audio files in a batch, with tempo and key changes.
Named files are added to the source list; when the program is running already,
they are handed to the running copy.</source>
        <translation>ZEPHRA! Audio Converter: konvertiert Audiodateien stapelweise, mit Tempo- und Tonartänderung.
Genannte Dateien kommen in die Quellliste; läuft das Programm bereits,
erhält sie die laufende Instanz.</translation>
    </message>
    <message>
        <source>Convert the named files without a window; &quot;--convert --help&quot; lists its options.</source>
        <translation>Konvertiert die genannten Dateien ohne Fenster; &quot;--convert --help&quot; listet die Optionen.</translation>
    </message>
    <message>
        <source>Audio files (%1) to add.</source>
        <translation>Hinzuzufügende Audiodateien (%1).</translation>
    </message>
    <message>
        <source>--analyze needs at least one file</source>
        <translation>--analyze braucht mindestens eine Datei</translation>
    </message>
    <message>
        <source>Print each named file&apos;s tempo (BPM), key, loudness and tuning as a tab-separated table, without opening a window: file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, note (why a figure is empty), tuning_hz (the frequency of A4 the recording is played at). Names and notes are escaped as a TSV reader takes them: tab, newline, carriage return and backslash as \t, \n, \r and \\, a byte that is not UTF-8 as \xE9. Exit status 1 when a file or the table failed, 130 when interrupted (Ctrl-C, SIGTERM, SIGHUP).</source>
        <translation>Gibt Tempo (BPM), Tonart, Lautheit und Stimmung jeder genannten Datei als tabulatorgetrennte Tabelle aus, ohne ein Fenster zu öffnen: file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, note (warum ein Wert leer ist), tuning_hz (die Frequenz des A4, auf der die Aufnahme gespielt ist). Namen und Hinweise sind maskiert, wie ein TSV-Leser sie nimmt: Tabulator, Zeilenumbruch, Wagenrücklauf und Backslash als \t, \n, \r und \\, ein Byte, das kein UTF-8 ist, als \xE9. Rückgabewert 1, wenn eine Datei oder die Tabelle fehlschlug, 130 bei Unterbrechung (Strg-C, SIGTERM, SIGHUP).</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>FLAC compression level %1 is out of range; choose 0 to 8.</source>
        <translation>FLAC-Kompressionsstufe %1 liegt außerhalb des Bereichs; 0 bis 8 wählen.</translation>
    </message>
    <message>
        <source>Opus bit rate %1 Kbps is out of range; choose 32 to 256 Kbps.</source>
        <translation>Opus-Bitrate %1 Kbps liegt außerhalb des Bereichs; 32 bis 256 Kbps wählen.</translation>
    </message>
    <message>
        <source>The output format %1 Hz with %2 channels is not supported.</source>
        <translation>Das Ausgabeformat %1 Hz mit %2 Kanälen wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>No bit rate is chosen for %1 output on the Format page.</source>
        <translation>Für die Ausgabe als %1 ist auf der Formatseite keine Bitrate gewählt.</translation>
    </message>
    <message>
        <source>Tempo %1% or key %2 is out of range.</source>
        <translation>Tempo %1% oder Tonart %2 liegt außerhalb des Bereichs.</translation>
    </message>
    <message>
        <source>The output name %1 cannot be used as a file name on this system.</source>
        <translation>Der Ausgabename %1 kann auf diesem System nicht als Dateiname verwendet werden.</translation>
    </message>
    <message>
        <source>The output %1 is a folder; choose another output name.</source>
        <translation>Die Ausgabe %1 ist ein Ordner; einen anderen Ausgabenamen wählen.</translation>
    </message>
    <message>
        <source>The output %1 is not a regular file; choose another output name.</source>
        <translation>Die Ausgabe %1 ist keine reguläre Datei; einen anderen Ausgabenamen wählen.</translation>
    </message>
    <message>
        <source>The output %1 is the source file itself; a source is never overwritten.</source>
        <translation>Die Ausgabe %1 ist die Quelldatei selbst; eine Quelle wird nie überschrieben.</translation>
    </message>
    <message>
        <source>Cannot set tempo %1% and key %2 for %3: %4.</source>
        <translation>Tempo %1% und Tonart %2 können für %3 nicht eingestellt werden: %4.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to %2 Hz with %3 channels.</source>
        <translation>%1 kann nicht in %2 Hz mit %3 Kanälen konvertiert werden.</translation>
    </message>
    <message>
        <source>Cannot convert a part of %1: %2.</source>
        <translation>Ein Teil von %1 kann nicht konvertiert werden: %2.</translation>
    </message>
    <message>
        <source>The part %1 to %2 of %3 is empty; its end must come after its start.</source>
        <translation>Der Abschnitt %1 bis %2 von %3 ist leer; sein Ende muss nach seinem Anfang liegen.</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>dem Ende</translation>
    </message>
    <message>
        <source>The part starting at %1 lies after the end of %2 (%3).</source>
        <translation>Der Abschnitt ab %1 liegt hinter dem Ende von %2 (%3).</translation>
    </message>
    <message>
        <source>the source ends at %1, before the part&apos;s end at %2</source>
        <translation>die Quelle endet bei %1, vor dem Ende des Abschnitts bei %2</translation>
    </message>
    <message>
        <source>Cannot decode %1: %2.</source>
        <translation>%1 kann nicht dekodiert werden: %2.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to %2 Hz %3: %4.</source>
        <translation>%1 kann nicht in %2 Hz %3 konvertiert werden: %4.</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Cannot change the tempo of %1: %2.</source>
        <translation>Das Tempo von %1 kann nicht geändert werden: %2.</translation>
    </message>
    <message>
        <source>Writing %1 failed: %2 (the output or its folder was removed).</source>
        <translation>Schreiben von %1 fehlgeschlagen: %2 (die Ausgabe oder ihr Ordner wurde entfernt).</translation>
    </message>
    <message>
        <source>Writing %1 failed: another file took its place.</source>
        <translation>Schreiben von %1 fehlgeschlagen: eine andere Datei hat ihren Platz eingenommen.</translation>
    </message>
    <message>
        <source>%1 holds no audio that could be decoded.</source>
        <translation>%1 enthält kein dekodierbares Audio.</translation>
    </message>
    <message>
        <source>Nothing was written to %1.</source>
        <translation>In %1 wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Measuring the loudness of %1 failed: %2.</source>
        <translation>Messen der Lautheit von %1 fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>no audible content, so its loudness was kept as it is</source>
        <translation>kein hörbarer Inhalt, daher blieb die Lautheit unverändert</translation>
    </message>
    <message>
        <source>Cannot change the loudness of %1: %2.</source>
        <translation>Die Lautheit von %1 kann nicht geändert werden: %2.</translation>
    </message>
    <message>
        <source>loudness %1 instead of %2: the gain stops where the true peak reaches %3 dBTP</source>
        <translation>Lautheit %1 statt %2: die Verstärkung endet, wo der True Peak %3 dBTP erreicht</translation>
    </message>
    <message>
        <source>loudness %1 instead of %2 as the encoder wrote it</source>
        <translation>Lautheit %1 statt %2, wie der Encoder sie geschrieben hat</translation>
    </message>
    <message>
        <source>true peak %1 dBTP, above the ceiling of %2 dBTP, as the encoder wrote it</source>
        <translation>True Peak %1 dBTP, über der Obergrenze von %2 dBTP, wie der Encoder ihn geschrieben hat</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; was not found; install the %3 package.</source>
        <translation>Der %1-Encoder &apos;%2&apos; wurde nicht gefunden; das Paket %3 installieren.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist; choose an existing destination folder.</source>
        <translation>Der Ordner %1 existiert nicht; einen vorhandenen Zielordner wählen.</translation>
    </message>
    <message>
        <source>Cannot write %1 in %2: the folder takes no new files; choose a folder you can write to.</source>
        <translation>%1 kann nicht in %2 geschrieben werden: der Ordner nimmt keine neuen Dateien auf; einen beschreibbaren Ordner wählen.</translation>
    </message>
    <message>
        <source>Cannot write %1 in %2: %3; choose a folder you can write to.</source>
        <translation>%1 kann nicht in %2 geschrieben werden: %3; einen beschreibbaren Ordner wählen.</translation>
    </message>
    <message>
        <source>Cannot write %1: the disk is full.</source>
        <translation>%1 kann nicht geschrieben werden: der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>%1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>the source ends at %1 of the %2 it states: %3 is missing (the file is incomplete)</source>
        <translation>die Quelle endet bei %1 der angegebenen %2: %3 fehlen (die Datei ist unvollständig)</translation>
    </message>
    <message>
        <source>1 damaged sample in the source (not a number, infinite or far beyond full scale; the first at %1) was written as silence</source>
        <translation>1 beschädigter Abtastwert in der Quelle (keine Zahl, unendlich oder weit über Vollaussteuerung; der erste bei %1) wurde als Stille geschrieben</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged samples in the source (not a number, infinite or far beyond full scale; the first at %1) were written as silence</source>
        <translation>
            <numerusform>%n beschädigter Abtastwert in der Quelle (keine Zahl, unendlich oder weit über Vollaussteuerung; der erste bei %1) wurde als Stille geschrieben</numerusform>
            <numerusform>%n beschädigte Abtastwerte in der Quelle (keine Zahl, unendlich oder weit über Vollaussteuerung; der erste bei %1) wurden als Stille geschrieben</numerusform>
        </translation>
    </message>
    <message>
        <source>The WMA encoder cannot write %1 Kbps at %2 Hz %3; choose another bit rate.</source>
        <translation>Der WMA-Encoder kann %1 Kbps bei %2 Hz %3 nicht schreiben; eine andere Bitrate wählen.</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; could not be started: %3.</source>
        <translation>Der %1-Encoder &apos;%2&apos; konnte nicht gestartet werden: %3.</translation>
    </message>
    <message>
        <source>Cannot start writing %1: %2.</source>
        <translation>Schreiben von %1 kann nicht beginnen: %2.</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; failed: %3.</source>
        <translation>Der %1-Encoder &apos;%2&apos; ist fehlgeschlagen: %3.</translation>
    </message>
    <message>
        <source>Writing %1 failed: %2.</source>
        <translation>Schreiben von %1 fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>Converting %1 failed: %2.</source>
        <translation>Konvertieren von %1 fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>%1 is a folder in the way of the output&apos;s part file %2; remove it.</source>
        <translation>%1 ist ein Ordner, der der Teildatei %2 der Ausgabe im Weg steht; ihn entfernen.</translation>
    </message>
    <message>
        <source>The finished %1 could not take its name: %2.</source>
        <translation>Die fertige Datei %1 konnte ihren Namen nicht erhalten: %2.</translation>
    </message>
</context>
<context>
    <name>ConversionController</name>
    <message>
        <source>No bit rate is selected for %1 on the Format page; choose one and convert again.</source>
        <translation>Für %1 ist auf der Formatseite keine Bitrate gewählt; eine wählen und erneut konvertieren.</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>%1: skipped: exists (%2)%3</source>
        <translation>%1: übersprungen: vorhanden (%2)%3</translation>
    </message>
    <message>
        <source>; --overwrite replaces it</source>
        <translation>; --overwrite ersetzt sie</translation>
    </message>
    <message>
        <source>%1: converted -&gt; %2%3</source>
        <translation>%1: konvertiert -&gt; %2%3</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1: fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1: failed: album ReplayGain not written: %2</source>
        <translation>%1: fehlgeschlagen: Album-ReplayGain nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 konvertiert</translation>
    </message>
    <message>
        <source>%1 skipped</source>
        <translation>%1 übersprungen</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 without album ReplayGain</source>
        <translation>%1 ohne Album-ReplayGain</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>unterbrochen</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: abgebrochen</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>keine solche Datei und kein solcher Ordner</translation>
    </message>
    <message>
        <source>a folder with no audio files (%1)</source>
        <translation>ein Ordner ohne Audiodateien (%1)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>%1: standard output could not be written: %2
</source>
        <translation>%1: die Standardausgabe konnte nicht geschrieben werden: %2
</translation>
    </message>
    <message>
        <source>%1: the audio engine could not start: %2
</source>
        <translation>%1: die Audio-Engine konnte nicht starten: %2
</translation>
    </message>
    <message>
        <source>%1% of %2 files, %3 converting</source>
        <translation>%1% von %2 Dateien, %3 in Arbeit</translation>
    </message>
    <message>
        <source>a folder with no audio files below it (%1)</source>
        <translation>ein Ordner ohne Audiodateien darunter (%1)</translation>
    </message>
</context>
<context>
    <name>ConvertOptions</name>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <translation>muss eine ganze Zahl von %1 bis %2 sein</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>Convert the named files without a window (this command).</source>
        <translation>Die genannten Dateien ohne Fenster konvertieren (dieser Befehl).</translation>
    </message>
    <message>
        <source>Ignore the settings the window saved: options left out take their defaults.</source>
        <translation>Die vom Fenster gespeicherten Einstellungen ignorieren: nicht angegebene Optionen nehmen ihre Standardwerte.</translation>
    </message>
    <message>
        <source>Output format: %1 (default: wav).</source>
        <translation>Ausgabeformat: %1 (Standard: wav).</translation>
    </message>
    <message>
        <source>must be %1</source>
        <translation>muss %1 sein</translation>
    </message>
    <message>
        <source>must be %1%2</source>
        <translation>muss %1%2 sein</translation>
    </message>
    <message>
        <source>, or source</source>
        <translation> oder source</translation>
    </message>
    <message>
        <source>Bit rate in kbps, for mp3, wma and opus. MP3: 32 to 320 from 32000 Hz up, 8 to 160 below (default: 128); WMA: one the encoder offers for the rate and channels (default: the highest); Opus: %1 (default: 128 stereo, 64 mono).</source>
        <translation>Bitrate in kbps, für mp3, wma und opus. MP3: 32 bis 320 ab 32000 Hz, 8 bis 160 darunter (Standard: 128); WMA: eine, die der Encoder für Rate und Kanäle anbietet (Standard: die höchste); Opus: %1 (Standard: 128 Stereo, 64 Mono).</translation>
    </message>
    <message>
        <source>FLAC compression level, 0 (fastest) to 8 (smallest) (default: %1).</source>
        <translation>FLAC-Kompressionsstufe, 0 (schnellste) bis 8 (kleinste Datei) (Standard: %1).</translation>
    </message>
    <message>
        <source>must be a number from %1 to %2</source>
        <translation>muss eine Zahl von %1 bis %2 sein</translation>
    </message>
    <message>
        <source>Convert every file to this key, one of the 24 (&quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot;, &quot;Eb&quot;): each file&apos;s own key is detected first and moved by at most 6 semitones.</source>
        <translation>Jede Datei in diese Tonart konvertieren, eine der 24 (&quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot;, &quot;Eb&quot;): zuerst wird die Tonart jeder Datei erkannt und um höchstens 6 Halbtöne verschoben.</translation>
    </message>
    <message>
        <source>must be one of the 24 keys, as &quot;C major&quot;, &quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot; or &quot;Eb&quot;</source>
        <translation>muss eine der 24 Tonarten sein, wie &quot;C major&quot;, &quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot; oder &quot;Eb&quot;</translation>
    </message>
    <message>
        <source>Bring every output to this loudness (EBU R128, true peak at most -1 dBTP): %1, or keep (the default).</source>
        <translation>Jede Ausgabe auf diese Lautheit bringen (EBU R128, True Peak höchstens -1 dBTP): %1, oder keep (Standard).</translation>
    </message>
    <message>
        <source>must be %1 or keep</source>
        <translation>muss %1 oder keep sein</translation>
    </message>
    <message>
        <source>Write ReplayGain 2.0 track gain and peak tags to every output (and album gain for the files of one run).</source>
        <translation>ReplayGain-2.0-Tags für Titelverstärkung und Spitze in jede Ausgabe schreiben (und die Albumverstärkung für die Dateien eines Laufs).</translation>
    </message>
    <message>
        <source>Change tempo and key with the fast stretcher (SoundTouch).</source>
        <translation>Tempo und Tonart mit dem schnellen Stretcher ändern (SoundTouch).</translation>
    </message>
    <message>
        <source>Change tempo and key with the high-quality stretcher (Rubber Band; the default).</source>
        <translation>Tempo und Tonart mit dem hochwertigen Stretcher ändern (Rubber Band; Standard).</translation>
    </message>
    <message>
        <source>Convert each source from this time on: seconds (&quot;75.5&quot;) or minutes and seconds (&quot;1:15.500&quot;), exact to the sample (default: its beginning).</source>
        <translation>Jede Quelle ab dieser Zeit konvertieren: Sekunden (&quot;75.5&quot;) oder Minuten und Sekunden (&quot;1:15.500&quot;), auf den Abtastwert genau (Standard: ihr Anfang).</translation>
    </message>
    <message>
        <source>must be seconds (&quot;75.5&quot;) or minutes and seconds (&quot;1:15.500&quot;)</source>
        <translation>muss Sekunden (&quot;75.5&quot;) oder Minuten und Sekunden (&quot;1:15.500&quot;) sein</translation>
    </message>
    <message>
        <source>Convert each source up to this time, as --start takes it (default: its end).</source>
        <translation>Jede Quelle bis zu dieser Zeit konvertieren, Angabe wie bei --start (Standard: ihr Ende).</translation>
    </message>
    <message>
        <source>must come after --start</source>
        <translation>muss nach --start liegen</translation>
    </message>
    <message>
        <source>Write the outputs into DIR, an existing folder (default: beside each source).</source>
        <translation>Die Ausgaben in DIR schreiben, einen vorhandenen Ordner (Standard: neben jede Quelle).</translation>
    </message>
    <message>
        <source>must be an existing folder</source>
        <translation>muss ein vorhandener Ordner sein</translation>
    </message>
    <message>
        <source>Leave outputs that exist already, and count them as done.</source>
        <translation>Bereits vorhandene Ausgaben belassen und als erledigt zählen.</translation>
    </message>
    <message>
        <source>Files converted at once, 1 to %1 (default: one per processor core).</source>
        <translation>Gleichzeitig konvertierte Dateien, 1 bis %1 (Standard: eine je Prozessorkern).</translation>
    </message>
    <message>
        <source>--%1: WMA at %2 Hz is %3 only</source>
        <translation>--%1: WMA bei %2 Hz gibt es nur als %3</translation>
    </message>
    <message>
        <source>--quality: does not apply to %1</source>
        <translation>--quality: gilt nicht für %1</translation>
    </message>
    <message>
        <source>--level: does not apply to %1</source>
        <translation>--level: gilt nicht für %1</translation>
    </message>
    <message>
        <source>--rate: does not apply to %1 (it encodes at 48000 Hz)</source>
        <translation>--rate: gilt nicht für %1 (kodiert mit 48000 Hz)</translation>
    </message>
    <message>
        <source>--bitrate: does not apply to %1</source>
        <translation>--bitrate: gilt nicht für %1</translation>
    </message>
    <message>
        <source>--rate %1: %2 takes no %3 bit rate at this rate</source>
        <translation>--rate %1: %2 hat bei dieser Rate keine Bitrate für %3</translation>
    </message>
    <message>
        <source>--bitrate %1: %2 takes %3</source>
        <translation>--bitrate %1: %2 nimmt %3</translation>
    </message>
    <message>
        <source>--bitrate %1: %2 at %3 Hz %4 takes %5</source>
        <translation>--bitrate %1: %2 bei %3 Hz %4 nimmt %5</translation>
    </message>
    <message>
        <source>the window&apos;s destination folder &quot;%1&quot; does not exist: give --to DIR or --same-folder</source>
        <translation>der Zielordner des Fensters &quot;%1&quot; existiert nicht: --to DIR oder --same-folder angeben</translation>
    </message>
    <message>
        <source>no files named</source>
        <translation>keine Dateien angegeben</translation>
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

Nicht angegebene Optionen nehmen die zuletzt vom Fenster gespeicherten Werte (das Ausgabeformat,
die Seiten Format und Ziel); --defaults ignoriert sie. Tempo und Tonart beginnen bei 100 % und 0.
Mit --to-bpm oder --to-key wird jede Datei vor dem Konvertieren analysiert; eine Datei, deren Tempo
oder Tonart nicht erkannt wird oder die mehr als den Tempobereich bräuchte, wird so nah wie möglich
konvertiert, und ihre Zeile sagt es (&quot;konvertiert -&gt; AUSGABE (Hinweis)&quot;).
Eine bereits vorhandene Ausgabe wird übersprungen und gemeldet, außer mit --overwrite oder
--skip-existing; das Programm fragt nie.

Die Standardfehlerausgabe zeigt eine Zeile je Datei, sobald sie fertig ist (&quot;konvertiert&quot;,
&quot;übersprungen: vorhanden&quot;, &quot;fehlgeschlagen: Grund&quot;), und eine Fortschrittszeile, wenn sie ein
Terminal ist. Die Standardausgabe bleibt leer. Namen in diesen Zeilen werden so maskiert, wie ein
TSV-Leser sie erwartet: Tabulator, Zeilenumbruch, Wagenrücklauf und Backslash als \t, \n, \r und
\\, ein Byte, das kein UTF-8 ist, als \xE9.

Exit-Status: 0 jede Datei konvertiert oder durch --skip-existing übersprungen; 1 eine Datei ist
fehlgeschlagen oder eine vorhandene Ausgabe wurde ohne --skip-existing übersprungen; 2 ein
Aufruffehler; 130 unterbrochen (Strg+C, SIGTERM oder SIGHUP): laufende Konvertierungen enden,
ihre unvollständigen Ausgaben werden entfernt, fertige Ausgaben bleiben.
</translation>
    </message>
    <message>
        <source>Show this help, with every option&apos;s range, and end.</source>
        <translation>Diese Hilfe mit dem Bereich jeder Option zeigen und beenden.</translation>
    </message>
    <message>
        <source>Audio files or folders.</source>
        <translation>Audiodateien oder Ordner.</translation>
    </message>
    <message>
        <source>%1: %2
Try &quot;%1 --convert --help&quot; for the options and their ranges.
</source>
        <translation>%1: %2
&quot;%1 --convert --help&quot; zeigt die Optionen und ihre Bereiche.
</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be given together</source>
        <translation>%1 und %2 können nicht zusammen angegeben werden</translation>
    </message>
    <message>
        <source>an empty file name was given</source>
        <translation>ein leerer Dateiname wurde angegeben</translation>
    </message>
    <message>
        <source>One channel.</source>
        <translation>Ein Kanal.</translation>
    </message>
    <message>
        <source>Two channels (the default).</source>
        <translation>Zwei Kanäle (Standard).</translation>
    </message>
    <message>
        <source>Write each output beside its source.</source>
        <translation>Jede Ausgabe neben ihre Quelle schreiben.</translation>
    </message>
    <message>
        <source>Replace outputs that exist already.</source>
        <translation>Bereits vorhandene Ausgaben ersetzen.</translation>
    </message>
    <message>
        <source>Sample rate in Hz: %1 (default: %2); for flac also &quot;source&quot; (the source&apos;s own rate); not for opus (always 48000 inside).</source>
        <translation>Abtastrate in Hz: %1 (Standard: %2); für flac auch &quot;source&quot; (die eigene Rate der Quelle); nicht für opus (intern immer 48000).</translation>
    </message>
    <message>
        <source>OGG quality, %1 (smallest) to %2 (best) (default: %3).</source>
        <translation>OGG-Qualität, %1 (kleinste Datei) bis %2 (beste) (Standard: %3).</translation>
    </message>
    <message>
        <source>Tempo in percent of the source&apos;s, %1 to %2 (default: 100).</source>
        <translation>Tempo in Prozent des Quelltempos, %1 bis %2 (Standard: 100).</translation>
    </message>
    <message>
        <source>Key shift in semitones, %1 to %2 (default: 0).</source>
        <translation>Tonartverschiebung in Halbtönen, %1 bis %2 (Standard: 0).</translation>
    </message>
    <message>
        <source>Convert every file to this tempo, %1 to %2 BPM (decimals allowed): each file&apos;s own tempo is detected first; the change is held to %3 to %4 %.</source>
        <translation>Jede Datei auf dieses Tempo konvertieren, %1 bis %2 BPM (Dezimalstellen erlaubt): zuerst wird das Tempo jeder Datei erkannt; die Änderung bleibt zwischen %3 und %4 %.</translation>
    </message>
    <message>
        <source>A folder stands for the audio files in its subfolders too, in name order (hidden files and folders left out).</source>
        <translation>Ein Ordner steht auch für die Audiodateien in seinen Unterordnern, nach Namen geordnet (versteckte Dateien und Ordner ausgenommen).</translation>
    </message>
    <message>
        <source>Also convert the files named in FILE, one per line (&quot;-&quot;: standard input), so that GNU Parallel or xargs can hand each machine its share.</source>
        <translation>Auch die in FILE genannten Dateien konvertieren, eine je Zeile (&quot;-&quot;: Standardeingabe), damit GNU Parallel oder xargs jeder Maschine ihren Anteil geben kann.</translation>
    </message>
    <message>
        <source>must be a file, or - for standard input</source>
        <translation>muss eine Datei sein, oder - für die Standardeingabe</translation>
    </message>
    <message>
        <source>The names of --files-from end with a NUL character instead of a newline (find -print0), so that any name can be given.</source>
        <translation>Die Namen in --files-from enden mit einem NUL-Zeichen statt einem Zeilenumbruch (find -print0), sodass jeder Name angegeben werden kann.</translation>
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
        <translation>Aufruf: %1 --convert [Optionen] DATEI...
Konvertiert Audiodateien aus einem Terminal oder Skript, ohne Fenster: dieselbe Konvertierung,
Benennung und dieselben Tags wie „Konvertieren“ im Fenster. Ein genannter Ordner steht für die
unterstützten Audiodateien direkt darin (mit --recursive auch darunter):
  %2
Ein Cue-Sheet (oder ein CD-Abbild mit seinem Sheet daneben) steht für die Titel des Sheets, jeder
nach dem Sheet benannt und getaggt.
Eine zweimal genannte Datei (in beliebiger Schreibweise, auch über Links) wird einmal konvertiert.
Eine Quelle wird nie überschrieben: eine Ausgabe an ihrer Stelle erhält &quot;-CONVERTED&quot; im Namen.
Jede Ausgabe wird unter einem versteckten Namen (&quot;.NAME.zephra-part&quot;) geschrieben und erhält
ihren Namen erst, wenn sie vollständig ist; ein unterbrochener Lauf hinterlässt keine
abgeschnittene Datei, die fertig aussieht.

</translation>
    </message>
    <message>
        <source>--null: only with --files-from</source>
        <translation>--null: nur mit --files-from</translation>
    </message>
    <message>
        <source>--files-from %1: cannot be read: %2</source>
        <translation>--files-from %1: kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Fine pitch in cents (hundredths of a semitone), %1 to %2, added to the key shift (default: 0).</source>
        <translation>Feinstimmung in Cent (Hundertstel eines Halbtons), %1 bis %2, zur Tonartänderung addiert (Vorgabe: 0).</translation>
    </message>
    <message>
        <source>Tune every file to A = 440 Hz: each file&apos;s tuning is detected first and its own cents bring it there (with --to-key too).</source>
        <translation>Jede Datei auf A = 440 Hz stimmen: die Stimmung jeder Datei wird zuerst erkannt, ihre eigenen Cent bringen sie dorthin (auch mit --to-key).</translation>
    </message>
</context>
<context>
    <name>CueSheet</name>
    <message>
        <source>the cue sheet %1 cannot be read: %2</source>
        <translation>das Cue-Sheet %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is too large for a cue sheet</source>
        <translation>%1 ist zu groß für ein Cue-Sheet</translation>
    </message>
    <message>
        <source>%1 is not a cue sheet libcue can read (no tracks found)</source>
        <translation>%1 ist kein Cue-Sheet, das libcue lesen kann (keine Titel gefunden)</translation>
    </message>
    <message>
        <source>the audio file %1 named by %2 is not beside it</source>
        <translation>die von %2 genannte Audiodatei %1 liegt nicht daneben</translation>
    </message>
    <message>
        <source>track %1 of %2 has no INDEX 01</source>
        <translation>Titel %1 von %2 hat kein INDEX 01</translation>
    </message>
    <message>
        <source>%1 has no audio tracks</source>
        <translation>%1 hat keine Audiotitel</translation>
    </message>
    <message>
        <source>track %1 of %2 starts before track %3 does</source>
        <translation>Titel %1 von %2 beginnt vor Titel %3</translation>
    </message>
</context>
<context>
    <name>DesktopSignals</name>
    <message>
        <source>1 file converted</source>
        <translation>1 Datei konvertiert</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n Datei konvertiert</numerusform>
            <numerusform>%n Dateien konvertiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Konvertierung mit Fehlern abgeschlossen</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n übersprungen</numerusform>
            <numerusform>%n übersprungen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationPage</name>
    <message>
        <source>Step 3: Choose destination folder</source>
        <translation>Schritt 3: Zielordner wählen</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>This program will NEVER delete/overwrite original files!</source>
        <translation>Dieses Programm löscht oder überschreibt NIEMALS Originaldateien!</translation>
    </message>
    <message>
        <source>For conversion to same file format (mp3-&gt;mp3 with different tempo for example) please choose &quot;other folder&quot; option for destination,otherwise an &quot;converted&quot; tag will be added to the end of converted filename.</source>
        <translation>Für eine Konvertierung ins selbe Format (z.&#xa0;B. mp3-&gt;mp3 mit anderem Tempo) bitte „Anderer Ordner“ als Ziel wählen, sonst wird „converted“ an den Namen der konvertierten Datei angehängt.</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Beispiel: %1</translation>
    </message>
    <message>
        <source>Sa&amp;me as file&apos;s source folder</source>
        <translation>Wie der &amp;Quellordner der Datei</translation>
    </message>
    <message>
        <source>&amp;Other folder</source>
        <translation>&amp;Anderer Ordner</translation>
    </message>
    <message>
        <source>Bro&amp;wse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>O&amp;verwrite existing files</source>
        <translation>&amp;Vorhandene Dateien überschreiben</translation>
    </message>
    <message>
        <source>Output names</source>
        <translation>Namen der Ausgaben</translation>
    </message>
    <message>
        <source>Keep &amp;folder structure</source>
        <translation>Ord&amp;nerstruktur beibehalten</translation>
    </message>
    <message>
        <source>With &quot;Other folder&quot;: each output keeps its source&apos;s folders below the folder the sources have in common.</source>
        <translation>Mit „Anderer Ordner“: jede Ausgabe behält die Ordner ihrer Quelle unterhalb des Ordners, den die Quellen gemeinsam haben.</translation>
    </message>
    <message>
        <source>&amp;Name pattern:</source>
        <translation>Namens&amp;muster:</translation>
    </message>
    <message>
        <source>{albumartist}/{album}/{track:02} - {title}</source>
        <translation>{albumartist}/{album}/{track:02} - {title}</translation>
    </message>
    <message>
        <source>Empty: each output keeps its source&apos;s name. Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; &quot;/&quot; makes folders.</source>
        <translation>Leer: jede Ausgabe behält den Namen ihrer Quelle. Felder: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; „/“ legt Ordner an.</translation>
    </message>
    <message>
        <source>Name pattern</source>
        <translation>Namensmuster</translation>
    </message>
    <message>
        <source>Writes each output beside its source</source>
        <translation>Schreibt jede Ausgabe neben ihre Quelle</translation>
    </message>
    <message>
        <source>Writes the outputs to the folder below</source>
        <translation>Schreibt die Ausgaben in den Ordner darunter</translation>
    </message>
    <message>
        <source>The folder the outputs go to with &quot;Other folder&quot;</source>
        <translation>Der Ordner, in den die Ausgaben mit „Anderer Ordner“ gehen</translation>
    </message>
    <message>
        <source>Chooses the destination folder</source>
        <translation>Wählt den Zielordner</translation>
    </message>
    <message>
        <source>Replaces an output that already exists; unchecked, you are asked for each one</source>
        <translation>Ersetzt eine schon vorhandene Ausgabe; ohne Haken werden Sie für jede gefragt</translation>
    </message>
</context>
<context>
    <name>DetailsBox</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Every file with its whole reason</source>
        <translation>Jede Datei mit ihrem vollständigen Grund</translation>
    </message>
    <message>
        <source>&amp;Show Details...</source>
        <translation>&amp;Details anzeigen...</translation>
    </message>
    <message>
        <source>Shows or hides every file with its whole reason</source>
        <translation>Zeigt oder verbirgt jede Datei mit ihrem vollständigen Grund</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copies the message and every file&apos;s reason</source>
        <translation>Kopiert die Meldung und den Grund jeder Datei</translation>
    </message>
    <message>
        <source>Hide &amp;Details...</source>
        <translation>&amp;Details ausblenden...</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>The message; it scrolls when it is taller than the screen</source>
        <translation>Die Meldung; sie rollt, wenn sie höher als der Bildschirm ist</translation>
    </message>
    <message>
        <source>Closes this message</source>
        <translation>Schließt diese Meldung</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>(Error code: %1)</source>
        <translation>(Fehlercode: %1)</translation>
    </message>
</context>
<context>
    <name>EngineFailure</name>
    <message>
        <source>engine error %1</source>
        <translation>Engine-Fehler %1</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Supported Audio files (%1)</source>
        <translation>Unterstützte Audiodateien (%1)</translation>
    </message>
    <message>
        <source>Not analysed: %1</source>
        <translation>Nicht analysiert: %1</translation>
    </message>
    <message>
        <source>The file&apos;s tag says %1 BPM</source>
        <translation>Das Tag der Datei nennt %1 BPM</translation>
    </message>
    <message>
        <source>The file&apos;s tag says %1</source>
        <translation>Das Tag der Datei nennt %1</translation>
    </message>
    <message>
        <source>The detected figures are what a target tempo or key uses.</source>
        <translation>Ein Zieltempo oder eine Zieltonart verwendet die erkannten Werte.</translation>
    </message>
</context>
<context>
    <name>FileListController</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel adding folders</source>
        <translation>Hinzufügen der Ordner abbrechen</translation>
    </message>
    <message>
        <source>Adding folders: looking for audio files...</source>
        <translation>Ordner werden hinzugefügt: Audiodateien werden gesucht...</translation>
    </message>
    <message>
        <source>Adding folders: %1 audio files found</source>
        <translation>Ordner werden hinzugefügt: %1 Audiodateien gefunden</translation>
    </message>
    <message numerus="yes">
        <source>%n audio files added from the folders.</source>
        <translation>
            <numerusform>%n Audiodatei aus den Ordnern hinzugefügt.</numerusform>
            <numerusform>%n Audiodateien aus den Ordnern hinzugefügt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Cue sheets of CD images (*.cue)</source>
        <translation>Cue-Sheets von CD-Abbildern (*.cue)</translation>
    </message>
    <message>
        <source>These cue sheets could not be read:</source>
        <translation>Diese Cue-Sheets konnten nicht gelesen werden:</translation>
    </message>
</context>
<context>
    <name>FilesPage</name>
    <message>
        <source>Step 1: Choose source files</source>
        <translation>Schritt 1: Quelldateien wählen</translation>
    </message>
    <message>
        <source>Source files</source>
        <translation>Quelldateien</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonart</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Lautheit</translation>
    </message>
    <message>
        <source>Add &amp;folder...</source>
        <translation>Ord&amp;ner...</translation>
    </message>
    <message>
        <source>Adds every audio file in a folder and its subfolders, hidden ones left out.</source>
        <translation>Fügt jede Audiodatei eines Ordners und seiner Unterordner hinzu, versteckte ausgenommen.</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Stimmung</translation>
    </message>
    <message>
        <source>&amp;Add files...</source>
        <translation>Hin&amp;zufügen...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remo&amp;ve all</source>
        <translation>&amp;Alle entfernen</translation>
    </message>
    <message>
        <source>&amp;Check all</source>
        <translation>Alle &amp;markieren</translation>
    </message>
    <message>
        <source>U&amp;ncheck all</source>
        <translation>Alle ab&amp;wählen</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>&amp;Umkehren</translation>
    </message>
    <message>
        <source>Sho&amp;w path</source>
        <translation>Pfa&amp;d zeigen</translation>
    </message>
    <message>
        <source>New for&amp;mat:</source>
        <translation>Neues &amp;Format:</translation>
    </message>
    <message>
        <source>C&amp;onvert</source>
        <translation>Kon&amp;vertieren</translation>
    </message>
    <message>
        <source>The files to convert with their length, tempo, key, loudness and tuning; the checked ones are converted</source>
        <translation>Die zu konvertierenden Dateien mit Länge, Tempo, Tonart, Lautheit und Stimmung; die markierten werden konvertiert</translation>
    </message>
    <message>
        <source>Chooses audio files to add to the list</source>
        <translation>Wählt Audiodateien für die Liste</translation>
    </message>
    <message>
        <source>Takes the selected file off the list</source>
        <translation>Nimmt die gewählte Datei aus der Liste</translation>
    </message>
    <message>
        <source>Empties the list</source>
        <translation>Leert die Liste</translation>
    </message>
    <message>
        <source>Checks every file in the list</source>
        <translation>Markiert jede Datei der Liste</translation>
    </message>
    <message>
        <source>Unchecks every file in the list</source>
        <translation>Entfernt die Markierung jeder Datei</translation>
    </message>
    <message>
        <source>Checks the unchecked files and unchecks the others</source>
        <translation>Markiert die nicht markierten Dateien und entfernt die Markierung der anderen</translation>
    </message>
    <message>
        <source>Shows each file&apos;s folder in the list</source>
        <translation>Zeigt den Ordner jeder Datei in der Liste</translation>
    </message>
    <message>
        <source>The format the checked files are converted to</source>
        <translation>Das Format, in das die markierten Dateien konvertiert werden</translation>
    </message>
    <message>
        <source>Converts every checked file</source>
        <translation>Konvertiert jede markierte Datei</translation>
    </message>
</context>
<context>
    <name>FormatPage</name>
    <message>
        <source>Keep as is</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Normalise to −%1 LUFS</source>
        <translation>Auf −%1 LUFS normalisieren</translation>
    </message>
    <message>
        <source>Step 2: Set new format parameters</source>
        <translation>Schritt 2: Neue Formatparameter einstellen</translation>
    </message>
    <message>
        <source>Wav settings</source>
        <translation>Wav-Einstellungen</translation>
    </message>
    <message>
        <source>Sample rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Mp3 settings</source>
        <translation>Mp3-Einstellungen</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Wma settings</source>
        <translation>Wma-Einstellungen</translation>
    </message>
    <message>
        <source>Ogg settings</source>
        <translation>Ogg-Einstellungen</translation>
    </message>
    <message>
        <source>Specify quality, between -1 (very low) and 10 (very high) instead of specifying a particular bitrate. The default quality level is 3.</source>
        <translation>Qualität zwischen -1 (sehr niedrig) und 10 (sehr hoch) angeben statt einer bestimmten Bitrate. Die Standardqualität ist 3.</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Hohe Qualität</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>High quality sounds cleaner; Fast converts sooner.</source>
        <translation>Hohe Qualität klingt sauberer; Schnell ist eher fertig.</translation>
    </message>
    <message>
        <source>Flac settings</source>
        <translation>Flac-Einstellungen</translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation>Kompression:</translation>
    </message>
    <message>
        <source>Bit depth:</source>
        <translation>Bittiefe:</translation>
    </message>
    <message>
        <source>16/24-bit: 24-bit when the source has more than 16 bits, else 16-bit</source>
        <translation>16/24 Bit: 24 Bit, wenn die Quelle mehr als 16 Bit hat, sonst 16 Bit</translation>
    </message>
    <message>
        <source>Opus settings</source>
        <translation>Opus-Einstellungen</translation>
    </message>
    <message>
        <source>Brings every output to the same loudness (EBU R128), its true peak at most -1 dBTP.</source>
        <translation>Bringt jede Ausgabe auf dieselbe Lautheit (EBU R128), mit einem True Peak von höchstens -1 dBTP.</translation>
    </message>
    <message>
        <source>Writes ReplayGain 2.0 track gain and peak to every output, and the album&apos;s when all outputs go to one folder.</source>
        <translation>Schreibt ReplayGain-2.0-Titelverstärkung und -Spitze in jede Ausgabe, und die des Albums, wenn alle Ausgaben in einen Ordner gehen.</translation>
    </message>
    <message>
        <source>16/24-bit</source>
        <translation>16/24 Bit</translation>
    </message>
    <message>
        <source>16-bit</source>
        <translation>16 Bit</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Voreinstellung</translation>
    </message>
    <message>
        <source>Sets the output format and this page&apos;s settings to a saved set.</source>
        <translation>Setzt das Ausgabeformat und die Einstellungen dieser Seite auf eine gespeicherte Zusammenstellung.</translation>
    </message>
    <message>
        <source>Keeps the output format and this page&apos;s settings under a name.</source>
        <translation>Speichert das Ausgabeformat und die Einstellungen dieser Seite unter einem Namen.</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Gives the chosen preset another name.</source>
        <translation>Gibt der gewählten Voreinstellung einen anderen Namen.</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>Lös&amp;chen</translation>
    </message>
    <message>
        <source>Deletes the chosen preset.</source>
        <translation>Löscht die gewählte Voreinstellung.</translation>
    </message>
    <message>
        <source>R&amp;eset all</source>
        <translation>Alles &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>Tempo and ke&amp;y:</source>
        <translation>T&amp;empo/Tonart:</translation>
    </message>
    <message>
        <source>Loud&amp;ness:</source>
        <translation>Lauthe&amp;it:</translation>
    </message>
    <message>
        <source>Replay&amp;Gain</source>
        <translation>Repla&amp;yGain</translation>
    </message>
    <message>
        <source>Sample rate of the %1 files</source>
        <translation>Abtastrate der %1-Dateien</translation>
    </message>
    <message>
        <source>Writes the %1 files in stereo</source>
        <translation>Schreibt die %1-Dateien in Stereo</translation>
    </message>
    <message>
        <source>Writes the %1 files in mono</source>
        <translation>Schreibt die %1-Dateien in Mono</translation>
    </message>
    <message>
        <source>Bit rate of the %1 files</source>
        <translation>Bitrate der %1-Dateien</translation>
    </message>
    <message>
        <source>Ogg quality</source>
        <translation>Ogg-Qualität</translation>
    </message>
    <message>
        <source>Compression level of the Flac files: higher is smaller and slower, always lossless</source>
        <translation>Kompressionsstufe der Flac-Dateien: höher ist kleiner und langsamer, immer verlustfrei</translation>
    </message>
    <message>
        <source>Preset:</source>
        <translation>Voreinstellung:</translation>
    </message>
    <message>
        <source>Sa&amp;ve preset...</source>
        <translation>Speicher&amp;n...</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Warning!</source>
        <translation>Warnung!</translation>
    </message>
    <message>
        <source>Unable to view help (*.qch). Update the Qt help system: install the &quot;libqt6help6&quot; and &quot;libqt6sql6-sqlite&quot; packages.</source>
        <translation>Die Hilfe (*.qch) kann nicht angezeigt werden. Das Qt-Hilfesystem aktualisieren: die Pakete &quot;libqt6help6&quot; und &quot;libqt6sql6-sqlite&quot; installieren.</translation>
    </message>
</context>
<context>
    <name>KeyShift</name>
    <message>
        <source>-12 (Octave down)</source>
        <translation>-12 (Oktave tiefer)</translation>
    </message>
    <message>
        <source>+12 (Octave up)</source>
        <translation>+12 (Oktave höher)</translation>
    </message>
    <message>
        <source>Original Key</source>
        <translation>Originaltonart</translation>
    </message>
    <message>
        <source>%1%2 semitone</source>
        <translation>%1%2 Halbton</translation>
    </message>
    <message>
        <source>%1%2 semitones</source>
        <translation>%1%2 Halbtöne</translation>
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
        <translation>A = %1 Hz</translation>
    </message>
    <message>
        <source>A = %1 Hz, %2 cents flat of A440</source>
        <translation>A = %1 Hz, %2 Cent unter A440</translation>
    </message>
    <message>
        <source>A = %1 Hz, %2 cents sharp of A440</source>
        <translation>A = %1 Hz, %2 Cent über A440</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>&amp;1. Files   </source>
        <translation>&amp;1. Dateien   </translation>
    </message>
    <message>
        <source>&amp;2. New Format Settings</source>
        <translation>&amp;2. Neue Formateinstellungen</translation>
    </message>
    <message>
        <source>&amp;3. Destination</source>
        <translation>&amp;3. Ziel</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Schritte</translation>
    </message>
    <message>
        <source>The three steps of a conversion: files, format, destination</source>
        <translation>Die drei Schritte einer Konvertierung: Dateien, Format, Ziel</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Abo&amp;ut</source>
        <translation>Übe&amp;r</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>{%1} is not a field; use title, artist, album, albumartist, genre, date, year, composer, track, disc or name</source>
        <translation>{%1} ist kein Feld; title, artist, album, albumartist, genre, date, year, composer, track, disc oder name verwenden</translation>
    </message>
    <message>
        <source>the pattern is empty</source>
        <translation>das Muster ist leer</translation>
    </message>
    <message>
        <source>the pattern names a path below the destination; it cannot start with &quot;/&quot;</source>
        <translation>das Muster nennt einen Pfad unterhalb des Ziels; es kann nicht mit &quot;/&quot; beginnen</translation>
    </message>
</context>
<context>
    <name>PlayerController</name>
    <message>
        <source>Cannot play</source>
        <translation>Wiedergabe unmöglich</translation>
    </message>
    <message>
        <source>Tempo %1%</source>
        <translation>Tempo %1 %</translation>
    </message>
    <message>
        <source>Key 0</source>
        <translation>Tonart 0</translation>
    </message>
    <message>
        <source>Key %1%2</source>
        <translation>Tonart %1%2</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonart</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>%1 kann nicht abgespielt werden: %2</translation>
    </message>
    <message>
        <source>No sound device</source>
        <translation>Kein Audiogerät</translation>
    </message>
    <message>
        <source>Opening the sound device...</source>
        <translation>Audiogerät wird geöffnet...</translation>
    </message>
    <message>
        <source>Loop %1 - %2</source>
        <translation>Schleife %1 - %2</translation>
    </message>
    <message>
        <source>No tuning known</source>
        <translation>Keine Stimmung bekannt</translation>
    </message>
    <message>
        <source>No beats found in this file</source>
        <translation>Keine Schläge in dieser Datei gefunden</translation>
    </message>
    <message>
        <source>Loop snapped to bars</source>
        <translation>Schleife auf Taktanfänge gesetzt</translation>
    </message>
    <message>
        <source>Loop snapped to beats</source>
        <translation>Schleife auf Schläge gesetzt</translation>
    </message>
    <message>
        <source>Set A and B first</source>
        <translation>Zuerst A und B setzen</translation>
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
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonart</translation>
    </message>
    <message>
        <source>Tempo 100%</source>
        <translation>Tempo 100 %</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Convert every file to this tempo: each gets its own tempo from its detected BPM</source>
        <translation>Jede Datei auf dieses Tempo konvertieren: jede erhält ihr eigenes Tempo aus ihren erkannten BPM</translation>
    </message>
    <message>
        <source>Target BPM</source>
        <translation>Ziel-BPM</translation>
    </message>
    <message>
        <source>Convert every file to this key: each moves by its own semitones from its detected key</source>
        <translation>Jede Datei in diese Tonart konvertieren: jede wird um eigene Halbtöne von ihrer erkannten Tonart verschoben</translation>
    </message>
    <message>
        <source>Target key</source>
        <translation>Zieltonart</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Set loop start</source>
        <translation>Schleifenanfang setzen</translation>
    </message>
    <message>
        <source>Set the loop&apos;s start (A) at the play position  [</source>
        <translation>Schleifenanfang (A) an die Abspielposition setzen  [</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Set loop end</source>
        <translation>Schleifenende setzen</translation>
    </message>
    <message>
        <source>Set the loop&apos;s end (B) at the play position  ]</source>
        <translation>Schleifenende (B) an die Abspielposition setzen  ]</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Schleife</translation>
    </message>
    <message>
        <source>Repeat from B back to A while playing  L</source>
        <translation>Beim Abspielen von B zurück zu A wiederholen  L</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Abs&amp;pielen</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>St&amp;opp</translation>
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
        <translation>Cent</translation>
    </message>
    <message>
        <source>Fine pitch in cents (hundredths of a semitone), added to the key, for preview and conversion</source>
        <translation>Feinstimmung in Cent (Hundertstel eines Halbtons), zur Tonart addiert, für Vorhören und Konvertierung</translation>
    </message>
    <message>
        <source>&amp;Tune to A440</source>
        <translation>A440 &amp;stimmen</translation>
    </message>
    <message>
        <source>Tune to A440</source>
        <translation>Auf A440 stimmen</translation>
    </message>
    <message>
        <source>Set the cents that bring the selected file&apos;s detected tuning to A = 440 Hz</source>
        <translation>Setzt die Cent, die die erkannte Stimmung der gewählten Datei auf A = 440 Hz bringen</translation>
    </message>
    <message>
        <source>to &amp;BPM</source>
        <translation>→&amp;BPM</translation>
    </message>
    <message>
        <source>to &amp;key</source>
        <translation>→&amp;Ton</translation>
    </message>
    <message>
        <source>to A&amp;440</source>
        <translation>→A&amp;440</translation>
    </message>
    <message>
        <source>Convert every file tuned to A = 440 Hz: each gets its own cents from its detected tuning</source>
        <translation>Jede Datei auf A = 440 Hz gestimmt konvertieren: jede bekommt ihre eigenen Cent aus ihrer erkannten Stimmung</translation>
    </message>
    <message>
        <source>Plays the selected file, or pauses it  Space</source>
        <translation>Spielt die gewählte Datei ab oder hält sie an  Leertaste</translation>
    </message>
    <message>
        <source>Stops playing</source>
        <translation>Beendet die Wiedergabe</translation>
    </message>
    <message>
        <source>Where the file plays; Left and Right move 5 seconds</source>
        <translation>Wo die Datei spielt; Links und Rechts springen 5 Sekunden</translation>
    </message>
    <message>
        <source>Volume of the preview</source>
        <translation>Lautstärke beim Vorhören</translation>
    </message>
    <message>
        <source>Key change, for preview and conversion</source>
        <translation>Tonartänderung, für Vorhören und Konvertierung</translation>
    </message>
    <message>
        <source>Tempo, for preview and conversion  + -</source>
        <translation>Tempo, für Vorhören und Konvertierung  + -</translation>
    </message>
    <message>
        <source>The tempo &quot;to BPM&quot; converts every file to</source>
        <translation>Das Tempo, in das „→BPM“ jede Datei konvertiert</translation>
    </message>
    <message>
        <source>The key &quot;to key&quot; converts every file to</source>
        <translation>Die Tonart, in die „→Tonart“ jede Datei konvertiert</translation>
    </message>
    <message>
        <source>Snap</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Snap to beats</source>
        <translation>Auf Schläge einrasten</translation>
    </message>
    <message>
        <source>Move A and B to the nearest beats; with Shift or Ctrl held, to the nearest bar starts</source>
        <translation>A und B auf die nächsten Schläge setzen; mit gedrückter Umschalt- oder Strg-Taste auf die nächsten Taktanfänge</translation>
    </message>
    <message>
        <source>Trainer</source>
        <translation>Trainer</translation>
    </message>
    <message>
        <source>Tempo trainer</source>
        <translation>Tempotrainer</translation>
    </message>
    <message>
        <source>While the loop plays, raise the tempo step by step; Stop returns to the starting tempo</source>
        <translation>Während die Schleife spielt, das Tempo schrittweise erhöhen; Stopp kehrt zum Anfangstempo zurück</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Trainer's starting tempo</source>
        <translation>Anfangstempo des Trainers</translation>
    </message>
    <message>
        <source>The tempo the trainer starts from, in percent</source>
        <translation>Das Tempo, mit dem der Trainer beginnt, in Prozent</translation>
    </message>
    <message>
        <source>to </source>
        <translation>bis </translation>
    </message>
    <message>
        <source>Trainer's final tempo</source>
        <translation>Endtempo des Trainers</translation>
    </message>
    <message>
        <source>The tempo the trainer stops rising at, in percent</source>
        <translation>Das Tempo, bei dem der Trainer aufhört zu steigern, in Prozent</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Trainer's step</source>
        <translation>Schritt des Trainers</translation>
    </message>
    <message>
        <source>How much the tempo rises at each step, in percent</source>
        <translation>Um wie viel das Tempo bei jedem Schritt steigt, in Prozent</translation>
    </message>
    <message>
        <source>every </source>
        <translation>alle </translation>
    </message>
    <message>
        <source>Passes per step</source>
        <translation>Durchgänge pro Schritt</translation>
    </message>
    <message>
        <source>How many passes of the loop are played before each step</source>
        <translation>Wie viele Durchgänge der Schleife vor jedem Schritt gespielt werden</translation>
    </message>
    <message>
        <source>Convert loop</source>
        <translation>Schleife sichern</translation>
    </message>
    <message>
        <source>Convert only the loop from A to B, at this tempo, key and cents, to the chosen format and destination</source>
        <translation>Nur die Schleife von A bis B mit diesem Tempo, dieser Tonart und diesen Cent in das gewählte Format und Ziel konvertieren</translation>
    </message>
</context>
<context>
    <name>PresetController</name>
    <message>
        <source>Comes with the program</source>
        <translation>Wird mit dem Programm geliefert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program and cannot be renamed; save it under another name.</source>
        <translation>„%1“ wird mit dem Programm geliefert und kann nicht umbenannt werden; unter einem anderen Namen speichern.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program and cannot be deleted.</source>
        <translation>„%1“ wird mit dem Programm geliefert und kann nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Gives the chosen preset another name.</source>
        <translation>Gibt der gewählten Voreinstellung einen anderen Namen.</translation>
    </message>
    <message>
        <source>Deletes the chosen preset.</source>
        <translation>Löscht die gewählte Voreinstellung.</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Voreinstellung speichern</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Name der Voreinstellung:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program. Save your settings in its place? Deleting your preset later brings the program&apos;s back.</source>
        <translation>„%1“ wird mit dem Programm geliefert. Ihre Einstellungen an seiner Stelle speichern? Löschen Sie Ihre Voreinstellung später, kehrt die des Programms zurück.</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Replace it?</source>
        <translation>Eine Voreinstellung namens „%1“ gibt es bereits. Ersetzen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Voreinstellung umbenennen</translation>
    </message>
    <message>
        <source>New name of the preset:</source>
        <translation>Neuer Name der Voreinstellung:</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Voreinstellung löschen</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>Die Voreinstellung „%1“ löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Error initializing audio!</source>
        <translation>Fehler beim Starten der Audioausgabe!</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Destination file already exists:</source>
        <translation>Die Zieldatei gibt es schon:</translation>
    </message>
    <message>
        <source>Do you want to overwrite it?</source>
        <translation>Soll sie überschrieben werden?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>Overwrite &amp;all</source>
        <translation>Ja, &amp;alle</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>S&amp;kip all</source>
        <translation>Nein, &amp;keine</translation>
    </message>
    <message>
        <source>Replaces the existing file</source>
        <translation>Ersetzt die vorhandene Datei</translation>
    </message>
    <message>
        <source>Replaces every existing file of this conversion</source>
        <translation>Ersetzt jede vorhandene Datei dieser Konvertierung</translation>
    </message>
    <message>
        <source>Keeps the existing file and leaves its source out</source>
        <translation>Behält die vorhandene Datei und lässt ihre Quelle aus</translation>
    </message>
    <message>
        <source>Keeps every existing file of this conversion</source>
        <translation>Behält jede vorhandene Datei dieser Konvertierung</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Converting 1/12</source>
        <translation>Konvertiere 1/12</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Quelle:</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Delete new files on cancel</source>
        <translation>Bei Abbruch Neues &amp;löschen</translation>
    </message>
    <message>
        <source>Stops the conversion  Esc</source>
        <translation>Beendet die Konvertierung  Esc</translation>
    </message>
    <message>
        <source>On Cancel, removes the files this conversion wrote</source>
        <translation>Entfernt bei Abbruch die Dateien, die diese Konvertierung schrieb</translation>
    </message>
    <message>
        <source>Progress of the file</source>
        <translation>Fortschritt der Datei</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Mp3 encoding by LAME</source>
        <translation>Mp3-Kodierung: LAME</translation>
    </message>
    <message>
        <source>Ogg encoding by Vorbis</source>
        <translation>Ogg-Kodierung: Vorbis</translation>
    </message>
    <message>
        <source>Licence: GPL-3.0-or-later</source>
        <translation>Lizenz: GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Sprache: %1</translation>
    </message>
    <message>
        <source>Help pages: English for now</source>
        <translation>Hilfeseiten: vorerst Englisch</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Closes this box</source>
        <translation>Schließt dieses Fenster</translation>
    </message>
</context>
<context>
    <name>TargetSettings</name>
    <message>
        <source>As source</source>
        <translation>Wie Quelle</translation>
    </message>
    <message>
        <source>%1 (fastest)</source>
        <translation>%1 (am schnellsten)</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (Standard)</translation>
    </message>
    <message>
        <source>%1 (smallest)</source>
        <translation>%1 (am kleinsten)</translation>
    </message>
</context>
<context>
    <name>TempoKeyPlan</name>
    <message>
        <source>no tempo detected, converted at 100 %</source>
        <translation>kein Tempo erkannt, mit 100 % konvertiert</translation>
    </message>
    <message>
        <source>%1 BPM is too far from %2 BPM, converted at %3 (%4 BPM)</source>
        <translation>%1 BPM liegt zu weit von %2 BPM entfernt, mit %3 konvertiert (%4 BPM)</translation>
    </message>
    <message>
        <source>no key detected, key kept</source>
        <translation>keine Tonart erkannt, Tonart beibehalten</translation>
    </message>
</context>
<context>
    <name>convertoptions</name>
    <message>
        <source>Start from the preset NAME (one the window saved, or one that comes with the program: %1); the options given change it.</source>
        <translation>Von der Voreinstellung NAME ausgehen (einer vom Fenster gespeicherten oder einer mitgelieferten: %1); die angegebenen Optionen ändern sie.</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <translation>muss eines von %1 sein</translation>
    </message>
    <message>
        <source>With --to: each output keeps its source&apos;s folders below the folder named (or, for a file named, below the working folder), the folders made as needed.</source>
        <translation>Mit --to: jede Ausgabe behält die Ordner ihrer Quelle unterhalb des genannten Ordners (bei einer genannten Datei unterhalb des Arbeitsordners); die Ordner werden bei Bedarf angelegt.</translation>
    </message>
    <message>
        <source>Name each output from its tags, as &quot;{albumartist}/{album}/{track:02} - {title}&quot; (&quot;/&quot; makes folders). Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; an empty {albumartist} is {artist}, an empty {title} the source&apos;s name.</source>
        <translation>Jede Ausgabe nach ihren Tags benennen, etwa &quot;{albumartist}/{album}/{track:02} - {title}&quot; (&quot;/&quot; legt Ordner an). Felder: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; ein leeres {albumartist} ist {artist}, ein leeres {title} der Name der Quelle.</translation>
    </message>
</context>
</TS>

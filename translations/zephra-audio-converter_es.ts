<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AbLoop</name>
    <message>
        <source>Loop too short</source>
        <translation>Bucle demasiado corto</translation>
    </message>
    <message>
        <source>Trainer: %1% (pass %2)</source>
        <translation>Entrenador: %1 % (pasada %2)</translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>An unexpected error stopped the conversion.</source>
        <translation>Un error inesperado detuvo la conversión.</translation>
    </message>
    <message>
        <source>The tempo and key of the file could not be worked out.</source>
        <translation>No se pudieron determinar el tempo y la tonalidad del archivo.</translation>
    </message>
    <message>
        <source>The file could not be converted.</source>
        <translation>No se pudo convertir el archivo.</translation>
    </message>
    <message>
        <source>album ReplayGain not written: %1</source>
        <translation>ReplayGain de álbum no escrito: %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>No se pudo crear la carpeta %1.</translation>
    </message>
</context>
<context>
    <name>BatchController</name>
    <message>
        <source>Choose destination folder</source>
        <translation>Elegir la carpeta de destino</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>¡Atención!</translation>
    </message>
    <message>
        <source>Please choose destination folder!</source>
        <translation>¡Elija una carpeta de destino!</translation>
    </message>
    <message>
        <source>Converting to %1 format</source>
        <translation>Conversión al formato %1</translation>
    </message>
    <message>
        <source>Converting %1/%2</source>
        <translation>Convirtiendo %1/%2</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>
... and %1 more, listed under Show Details.</source>
        <translation>
... y %1 más, listados en «Mostrar detalles».</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>¡Atención!</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be converted:</source>
        <translation>No se pudieron convertir %1 de %2 archivos:</translation>
    </message>
    <message>
        <source>

The other files were converted or skipped.</source>
        <translation>

Los demás archivos se convirtieron u omitieron.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Completed Running Audio File Convert</source>
        <translation>Conversión de archivos de audio completada</translation>
    </message>
    <message>
        <source>

Converted with a note:</source>
        <translation>

Convertidos con una nota:</translation>
    </message>
    <message>
        <source>Could not be converted:
</source>
        <translation>No se pudieron convertir:
</translation>
    </message>
    <message>
        <source>Converted with a note:
</source>
        <translation>Convertidos con una nota:
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ZEPHRA! Audio Converter: converts audio files in a batch, with tempo and key changes.
Named files are added to the source list; when the program is running already,
they are handed to the running copy.</source>
        <translation>ZEPHRA! Audio Converter: convierte archivos de audio por lotes, con cambios de tempo y tonalidad.
Los archivos indicados se añaden a la lista de origen; si el programa ya se está ejecutando,
se entregan a la copia en ejecución.</translation>
    </message>
    <message>
        <source>Convert the named files without a window; &quot;--convert --help&quot; lists its options.</source>
        <translation>Convierte los archivos indicados sin ventana; &quot;--convert --help&quot; muestra sus opciones.</translation>
    </message>
    <message>
        <source>Audio files (%1) to add.</source>
        <translation>Archivos de audio (%1) que añadir.</translation>
    </message>
    <message>
        <source>--analyze needs at least one file</source>
        <translation>--analyze necesita al menos un archivo</translation>
    </message>
    <message>
        <source>Print each named file&apos;s tempo (BPM), key, loudness and tuning as a tab-separated table, without opening a window: file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, note (why a figure is empty), tuning_hz (the frequency of A4 the recording is played at). Names and notes are escaped as a TSV reader takes them: tab, newline, carriage return and backslash as \t, \n, \r and \\, a byte that is not UTF-8 as \xE9. Exit status 1 when a file or the table failed, 130 when interrupted (Ctrl-C, SIGTERM, SIGHUP).</source>
        <translation>Muestra el tempo (BPM), el tono, la sonoridad y la afinación de cada archivo nombrado como una tabla separada por tabuladores, sin abrir ninguna ventana: file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, note (por qué un valor está vacío), tuning_hz (la frecuencia del La4 a la que se toca la grabación). Los nombres y notas se escapan como los lee un lector TSV: tabulador, salto de línea, retorno de carro y barra invertida como \t, \n, \r y \\, un byte que no es UTF-8 como \xE9. Estado de salida 1 si falló un archivo o la tabla, 130 si se interrumpió (Ctrl-C, SIGTERM, SIGHUP).</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>FLAC compression level %1 is out of range; choose 0 to 8.</source>
        <translation>El nivel de compresión FLAC %1 está fuera de rango; elija de 0 a 8.</translation>
    </message>
    <message>
        <source>Opus bit rate %1 Kbps is out of range; choose 32 to 256 Kbps.</source>
        <translation>La tasa de bits Opus de %1 Kbps está fuera de rango; elija de 32 a 256 Kbps.</translation>
    </message>
    <message>
        <source>The output format %1 Hz with %2 channels is not supported.</source>
        <translation>El formato de salida de %1 Hz con %2 canales no es compatible.</translation>
    </message>
    <message>
        <source>No bit rate is chosen for %1 output on the Format page.</source>
        <translation>No se ha elegido una tasa de bits para la salida %1 en la página Formato.</translation>
    </message>
    <message>
        <source>Tempo %1% or key %2 is out of range.</source>
        <translation>El tempo %1% o la tonalidad %2 está fuera de rango.</translation>
    </message>
    <message>
        <source>The output name %1 cannot be used as a file name on this system.</source>
        <translation>El nombre de salida %1 no se puede usar como nombre de archivo en este sistema.</translation>
    </message>
    <message>
        <source>The output %1 is a folder; choose another output name.</source>
        <translation>La salida %1 es una carpeta; elija otro nombre de salida.</translation>
    </message>
    <message>
        <source>The output %1 is not a regular file; choose another output name.</source>
        <translation>La salida %1 no es un archivo normal; elija otro nombre de salida.</translation>
    </message>
    <message>
        <source>The output %1 is the source file itself; a source is never overwritten.</source>
        <translation>La salida %1 es el propio archivo de origen; un origen nunca se sobrescribe.</translation>
    </message>
    <message>
        <source>Cannot set tempo %1% and key %2 for %3: %4.</source>
        <translation>No se puede ajustar el tempo %1% y la tonalidad %2 para %3: %4.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to %2 Hz with %3 channels.</source>
        <translation>No se puede convertir %1 a %2 Hz con %3 canales.</translation>
    </message>
    <message>
        <source>Cannot convert a part of %1: %2.</source>
        <translation>No se puede convertir una parte de %1: %2.</translation>
    </message>
    <message>
        <source>The part %1 to %2 of %3 is empty; its end must come after its start.</source>
        <translation>La parte de %1 a %2 de %3 está vacía; su final debe ir después de su inicio.</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>el final</translation>
    </message>
    <message>
        <source>The part starting at %1 lies after the end of %2 (%3).</source>
        <translation>La parte que empieza en %1 está después del final de %2 (%3).</translation>
    </message>
    <message>
        <source>the source ends at %1, before the part&apos;s end at %2</source>
        <translation>el origen termina en %1, antes del final de la parte en %2</translation>
    </message>
    <message>
        <source>Cannot decode %1: %2.</source>
        <translation>No se puede decodificar %1: %2.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to %2 Hz %3: %4.</source>
        <translation>No se puede convertir %1 a %2 Hz %3: %4.</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>estéreo</translation>
    </message>
    <message>
        <source>Cannot change the tempo of %1: %2.</source>
        <translation>No se puede cambiar el tempo de %1: %2.</translation>
    </message>
    <message>
        <source>Writing %1 failed: %2 (the output or its folder was removed).</source>
        <translation>Falló la escritura de %1: %2 (se eliminó la salida o su carpeta).</translation>
    </message>
    <message>
        <source>Writing %1 failed: another file took its place.</source>
        <translation>Falló la escritura de %1: otro archivo ocupó su lugar.</translation>
    </message>
    <message>
        <source>%1 holds no audio that could be decoded.</source>
        <translation>%1 no contiene audio que se pueda decodificar.</translation>
    </message>
    <message>
        <source>Nothing was written to %1.</source>
        <translation>No se escribió nada en %1.</translation>
    </message>
    <message>
        <source>Measuring the loudness of %1 failed: %2.</source>
        <translation>Falló la medición de la sonoridad de %1: %2.</translation>
    </message>
    <message>
        <source>no audible content, so its loudness was kept as it is</source>
        <translation>sin contenido audible, por lo que su sonoridad se mantuvo</translation>
    </message>
    <message>
        <source>Cannot change the loudness of %1: %2.</source>
        <translation>No se puede cambiar la sonoridad de %1: %2.</translation>
    </message>
    <message>
        <source>loudness %1 instead of %2: the gain stops where the true peak reaches %3 dBTP</source>
        <translation>sonoridad %1 en lugar de %2: la ganancia se detiene donde el true peak llega a %3 dBTP</translation>
    </message>
    <message>
        <source>loudness %1 instead of %2 as the encoder wrote it</source>
        <translation>sonoridad %1 en lugar de %2 tal como la escribió el codificador</translation>
    </message>
    <message>
        <source>true peak %1 dBTP, above the ceiling of %2 dBTP, as the encoder wrote it</source>
        <translation>true peak de %1 dBTP, por encima del límite de %2 dBTP, tal como lo escribió el codificador</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; was not found; install the %3 package.</source>
        <translation>No se encontró el codificador %1 &apos;%2&apos;; instale el paquete %3.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist; choose an existing destination folder.</source>
        <translation>La carpeta %1 no existe; elija una carpeta de destino existente.</translation>
    </message>
    <message>
        <source>Cannot write %1 in %2: the folder takes no new files; choose a folder you can write to.</source>
        <translation>No se puede escribir %1 en %2: la carpeta no admite archivos nuevos; elija una carpeta en la que pueda escribir.</translation>
    </message>
    <message>
        <source>Cannot write %1 in %2: %3; choose a folder you can write to.</source>
        <translation>No se puede escribir %1 en %2: %3; elija una carpeta en la que pueda escribir.</translation>
    </message>
    <message>
        <source>Cannot write %1: the disk is full.</source>
        <translation>No se puede escribir %1: el disco está lleno.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>No se puede escribir %1: %2.</translation>
    </message>
    <message>
        <source>the source ends at %1 of the %2 it states: %3 is missing (the file is incomplete)</source>
        <translation>el origen termina en %1 de los %2 que declara: faltan %3 (el archivo está incompleto)</translation>
    </message>
    <message>
        <source>1 damaged sample in the source (not a number, infinite or far beyond full scale; the first at %1) was written as silence</source>
        <translation>1 muestra dañada en el origen (no es un número, infinita o muy por encima de la escala completa; la primera en %1) se escribió como silencio</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged samples in the source (not a number, infinite or far beyond full scale; the first at %1) were written as silence</source>
        <translation>
            <numerusform>%n muestra dañada en el origen (no es un número, infinita o muy por encima de la escala completa; la primera en %1) se escribió como silencio</numerusform>
            <numerusform>%n muestras dañadas en el origen (no son números, infinitas o muy por encima de la escala completa; la primera en %1) se escribieron como silencio</numerusform>
        </translation>
    </message>
    <message>
        <source>The WMA encoder cannot write %1 Kbps at %2 Hz %3; choose another bit rate.</source>
        <translation>El codificador WMA no puede escribir %1 Kbps a %2 Hz %3; elija otra tasa de bits.</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; could not be started: %3.</source>
        <translation>No se pudo iniciar el codificador %1 &apos;%2&apos;: %3.</translation>
    </message>
    <message>
        <source>Cannot start writing %1: %2.</source>
        <translation>No se puede empezar a escribir %1: %2.</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; failed: %3.</source>
        <translation>El codificador %1 &apos;%2&apos; falló: %3.</translation>
    </message>
    <message>
        <source>Writing %1 failed: %2.</source>
        <translation>Falló la escritura de %1: %2.</translation>
    </message>
    <message>
        <source>Converting %1 failed: %2.</source>
        <translation>Falló la conversión de %1: %2.</translation>
    </message>
    <message>
        <source>%1 is a folder in the way of the output&apos;s part file %2; remove it.</source>
        <translation>%1 es una carpeta que estorba al archivo parcial %2 de la salida; elimínela.</translation>
    </message>
    <message>
        <source>The finished %1 could not take its name: %2.</source>
        <translation>El archivo terminado %1 no pudo tomar su nombre: %2.</translation>
    </message>
</context>
<context>
    <name>ConversionController</name>
    <message>
        <source>No bit rate is selected for %1 on the Format page; choose one and convert again.</source>
        <translation>No hay una tasa de bits seleccionada para %1 en la página Formato; elija una y vuelva a convertir.</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>%1: skipped: exists (%2)%3</source>
        <translation>%1: omitido: existe (%2)%3</translation>
    </message>
    <message>
        <source>; --overwrite replaces it</source>
        <translation>; --overwrite lo reemplaza</translation>
    </message>
    <message>
        <source>%1: converted -&gt; %2%3</source>
        <translation>%1: convertido -&gt; %2%3</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1: falló: %2</translation>
    </message>
    <message>
        <source>%1: failed: album ReplayGain not written: %2</source>
        <translation>%1: falló: ReplayGain de álbum no escrito: %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 convertidos</translation>
    </message>
    <message>
        <source>%1 skipped</source>
        <translation>%1 omitidos</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fallidos</translation>
    </message>
    <message>
        <source>%1 without album ReplayGain</source>
        <translation>%1 sin ReplayGain de álbum</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrumpido</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: cancelado</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>no existe el archivo o la carpeta</translation>
    </message>
    <message>
        <source>a folder with no audio files (%1)</source>
        <translation>una carpeta sin archivos de audio (%1)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>%1: standard output could not be written: %2
</source>
        <translation>%1: no se pudo escribir la salida estándar: %2
</translation>
    </message>
    <message>
        <source>%1: the audio engine could not start: %2
</source>
        <translation>%1: no se pudo iniciar el motor de audio: %2
</translation>
    </message>
    <message>
        <source>%1% of %2 files, %3 converting</source>
        <translation>%1% de %2 archivos, %3 en curso</translation>
    </message>
    <message>
        <source>a folder with no audio files below it (%1)</source>
        <translation>una carpeta sin archivos de audio debajo (%1)</translation>
    </message>
</context>
<context>
    <name>ConvertOptions</name>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <translation>debe ser un número entero de %1 a %2</translation>
    </message>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
    <message>
        <source>Convert the named files without a window (this command).</source>
        <translation>Convertir los archivos indicados sin ventana (esta orden).</translation>
    </message>
    <message>
        <source>Ignore the settings the window saved: options left out take their defaults.</source>
        <translation>Ignorar los ajustes guardados por la ventana: las opciones omitidas toman su valor predeterminado.</translation>
    </message>
    <message>
        <source>Output format: %1 (default: wav).</source>
        <translation>Formato de salida: %1 (predeterminado: wav).</translation>
    </message>
    <message>
        <source>must be %1</source>
        <translation>debe ser %1</translation>
    </message>
    <message>
        <source>must be %1%2</source>
        <translation>debe ser %1%2</translation>
    </message>
    <message>
        <source>, or source</source>
        <translation>, o source</translation>
    </message>
    <message>
        <source>Bit rate in kbps, for mp3, wma and opus. MP3: 32 to 320 from 32000 Hz up, 8 to 160 below (default: 128); WMA: one the encoder offers for the rate and channels (default: the highest); Opus: %1 (default: 128 stereo, 64 mono).</source>
        <translation>Tasa de bits en kbps, para mp3, wma y opus. MP3: de 32 a 320 desde 32000 Hz, de 8 a 160 por debajo (predeterminada: 128); WMA: una que el codificador ofrezca para la frecuencia y los canales (predeterminada: la más alta); Opus: %1 (predeterminada: 128 estéreo, 64 mono).</translation>
    </message>
    <message>
        <source>FLAC compression level, 0 (fastest) to 8 (smallest) (default: %1).</source>
        <translation>Nivel de compresión FLAC, de 0 (más rápido) a 8 (más pequeño) (predeterminado: %1).</translation>
    </message>
    <message>
        <source>must be a number from %1 to %2</source>
        <translation>debe ser un número de %1 a %2</translation>
    </message>
    <message>
        <source>Convert every file to this key, one of the 24 (&quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot;, &quot;Eb&quot;): each file&apos;s own key is detected first and moved by at most 6 semitones.</source>
        <translation>Convertir cada archivo a esta tonalidad, una de las 24 (&quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot;, &quot;Eb&quot;): primero se detecta la tonalidad de cada archivo y se mueve como máximo 6 semitonos.</translation>
    </message>
    <message>
        <source>must be one of the 24 keys, as &quot;C major&quot;, &quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot; or &quot;Eb&quot;</source>
        <translation>debe ser una de las 24 tonalidades, como &quot;C major&quot;, &quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot; o &quot;Eb&quot;</translation>
    </message>
    <message>
        <source>Bring every output to this loudness (EBU R128, true peak at most -1 dBTP): %1, or keep (the default).</source>
        <translation>Llevar cada salida a esta sonoridad (EBU R128, true peak como máximo -1 dBTP): %1, o keep (predeterminado).</translation>
    </message>
    <message>
        <source>must be %1 or keep</source>
        <translation>debe ser %1 o keep</translation>
    </message>
    <message>
        <source>Write ReplayGain 2.0 track gain and peak tags to every output (and album gain for the files of one run).</source>
        <translation>Escribir las etiquetas ReplayGain 2.0 de ganancia y pico de pista en cada salida (y la ganancia de álbum para los archivos de una ejecución).</translation>
    </message>
    <message>
        <source>Change tempo and key with the fast stretcher (SoundTouch).</source>
        <translation>Cambiar el tempo y la tonalidad con el estirador rápido (SoundTouch).</translation>
    </message>
    <message>
        <source>Change tempo and key with the high-quality stretcher (Rubber Band; the default).</source>
        <translation>Cambiar el tempo y la tonalidad con el estirador de alta calidad (Rubber Band; predeterminado).</translation>
    </message>
    <message>
        <source>Convert each source from this time on: seconds (&quot;75.5&quot;) or minutes and seconds (&quot;1:15.500&quot;), exact to the sample (default: its beginning).</source>
        <translation>Convertir cada origen a partir de este momento: segundos (&quot;75.5&quot;) o minutos y segundos (&quot;1:15.500&quot;), exacto a la muestra (predeterminado: su inicio).</translation>
    </message>
    <message>
        <source>must be seconds (&quot;75.5&quot;) or minutes and seconds (&quot;1:15.500&quot;)</source>
        <translation>debe ser segundos (&quot;75.5&quot;) o minutos y segundos (&quot;1:15.500&quot;)</translation>
    </message>
    <message>
        <source>Convert each source up to this time, as --start takes it (default: its end).</source>
        <translation>Convertir cada origen hasta este momento, con el formato de --start (predeterminado: su final).</translation>
    </message>
    <message>
        <source>must come after --start</source>
        <translation>debe ir después de --start</translation>
    </message>
    <message>
        <source>Write the outputs into DIR, an existing folder (default: beside each source).</source>
        <translation>Escribir las salidas en DIR, una carpeta existente (predeterminado: junto a cada origen).</translation>
    </message>
    <message>
        <source>must be an existing folder</source>
        <translation>debe ser una carpeta existente</translation>
    </message>
    <message>
        <source>Leave outputs that exist already, and count them as done.</source>
        <translation>Dejar las salidas que ya existen y contarlas como hechas.</translation>
    </message>
    <message>
        <source>Files converted at once, 1 to %1 (default: one per processor core).</source>
        <translation>Archivos convertidos a la vez, de 1 a %1 (predeterminado: uno por núcleo de procesador).</translation>
    </message>
    <message>
        <source>--%1: WMA at %2 Hz is %3 only</source>
        <translation>--%1: WMA a %2 Hz solo admite %3</translation>
    </message>
    <message>
        <source>--quality: does not apply to %1</source>
        <translation>--quality: no se aplica a %1</translation>
    </message>
    <message>
        <source>--level: does not apply to %1</source>
        <translation>--level: no se aplica a %1</translation>
    </message>
    <message>
        <source>--rate: does not apply to %1 (it encodes at 48000 Hz)</source>
        <translation>--rate: no se aplica a %1 (codifica a 48000 Hz)</translation>
    </message>
    <message>
        <source>--bitrate: does not apply to %1</source>
        <translation>--bitrate: no se aplica a %1</translation>
    </message>
    <message>
        <source>--rate %1: %2 takes no %3 bit rate at this rate</source>
        <translation>--rate %1: %2 no admite ninguna tasa de bits %3 a esta frecuencia</translation>
    </message>
    <message>
        <source>--bitrate %1: %2 takes %3</source>
        <translation>--bitrate %1: %2 admite %3</translation>
    </message>
    <message>
        <source>--bitrate %1: %2 at %3 Hz %4 takes %5</source>
        <translation>--bitrate %1: %2 a %3 Hz %4 admite %5</translation>
    </message>
    <message>
        <source>the window&apos;s destination folder &quot;%1&quot; does not exist: give --to DIR or --same-folder</source>
        <translation>la carpeta de destino de la ventana &quot;%1&quot; no existe: indique --to DIR o --same-folder</translation>
    </message>
    <message>
        <source>no files named</source>
        <translation>no se indicó ningún archivo</translation>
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

Las opciones omitidas toman los valores que la ventana guardó por última vez (el formato de salida,
las páginas Formato y Destino); --defaults los ignora. El tempo y la tonalidad empiezan en 100 % y 0.
Con --to-bpm o --to-key cada archivo se analiza antes de convertirse; un archivo cuyo tempo o
tonalidad no se detecta, o que necesitaría más que el rango de tempo, se convierte lo más cerca
posible y su línea lo indica (&quot;convertido -&gt; SALIDA (nota)&quot;).
Una salida que ya existe se omite y se informa, salvo con --overwrite o --skip-existing;
el programa nunca pregunta.

La salida de error muestra una línea por archivo al terminar (&quot;convertido&quot;, &quot;omitido: existe&quot;,
&quot;falló: motivo&quot;), y una línea de progreso si es una terminal. La salida estándar queda vacía.
Los nombres en estas líneas se escapan como los lee un lector TSV: tabulador, salto de línea,
retorno de carro y barra invertida como \t, \n, \r y \\, un byte que no es UTF-8 como \xE9.

Estado de salida: 0 todos los archivos convertidos u omitidos por --skip-existing; 1 falló un archivo,
o se omitió una salida existente sin --skip-existing; 2 un error de uso; 130 interrumpido
(Ctrl-C, SIGTERM o SIGHUP): las conversiones en curso se detienen, sus salidas parciales se
eliminan y las salidas terminadas se conservan.
</translation>
    </message>
    <message>
        <source>Show this help, with every option&apos;s range, and end.</source>
        <translation>Mostrar esta ayuda, con el rango de cada opción, y terminar.</translation>
    </message>
    <message>
        <source>Audio files or folders.</source>
        <translation>Archivos o carpetas de audio.</translation>
    </message>
    <message>
        <source>%1: %2
Try &quot;%1 --convert --help&quot; for the options and their ranges.
</source>
        <translation>%1: %2
Pruebe &quot;%1 --convert --help&quot; para ver las opciones y sus rangos.
</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be given together</source>
        <translation>%1 y %2 no se pueden indicar juntos</translation>
    </message>
    <message>
        <source>an empty file name was given</source>
        <translation>se indicó un nombre de archivo vacío</translation>
    </message>
    <message>
        <source>One channel.</source>
        <translation>Un canal.</translation>
    </message>
    <message>
        <source>Two channels (the default).</source>
        <translation>Dos canales (predeterminado).</translation>
    </message>
    <message>
        <source>Write each output beside its source.</source>
        <translation>Escribir cada salida junto a su origen.</translation>
    </message>
    <message>
        <source>Replace outputs that exist already.</source>
        <translation>Reemplazar las salidas que ya existen.</translation>
    </message>
    <message>
        <source>Sample rate in Hz: %1 (default: %2); for flac also &quot;source&quot; (the source&apos;s own rate); not for opus (always 48000 inside).</source>
        <translation>Frecuencia de muestreo en Hz: %1 (predeterminada: %2); para flac también &quot;source&quot; (la frecuencia propia del origen); no para opus (siempre 48000 internamente).</translation>
    </message>
    <message>
        <source>OGG quality, %1 (smallest) to %2 (best) (default: %3).</source>
        <translation>Calidad OGG, de %1 (más pequeño) a %2 (mejor) (predeterminada: %3).</translation>
    </message>
    <message>
        <source>Tempo in percent of the source&apos;s, %1 to %2 (default: 100).</source>
        <translation>Tempo en porcentaje del de origen, de %1 a %2 (predeterminado: 100).</translation>
    </message>
    <message>
        <source>Key shift in semitones, %1 to %2 (default: 0).</source>
        <translation>Transposición en semitonos, de %1 a %2 (predeterminada: 0).</translation>
    </message>
    <message>
        <source>Convert every file to this tempo, %1 to %2 BPM (decimals allowed): each file&apos;s own tempo is detected first; the change is held to %3 to %4 %.</source>
        <translation>Convertir cada archivo a este tempo, de %1 a %2 BPM (se admiten decimales): primero se detecta el tempo de cada archivo; el cambio se limita a entre %3 y %4 %.</translation>
    </message>
    <message>
        <source>A folder stands for the audio files in its subfolders too, in name order (hidden files and folders left out).</source>
        <translation>Una carpeta equivale también a los archivos de audio de sus subcarpetas, por orden de nombre (sin archivos ni carpetas ocultos).</translation>
    </message>
    <message>
        <source>Also convert the files named in FILE, one per line (&quot;-&quot;: standard input), so that GNU Parallel or xargs can hand each machine its share.</source>
        <translation>Convertir también los archivos indicados en FILE, uno por línea (&quot;-&quot;: entrada estándar), para que GNU Parallel o xargs puedan dar a cada máquina su parte.</translation>
    </message>
    <message>
        <source>must be a file, or - for standard input</source>
        <translation>debe ser un archivo, o - para la entrada estándar</translation>
    </message>
    <message>
        <source>The names of --files-from end with a NUL character instead of a newline (find -print0), so that any name can be given.</source>
        <translation>Los nombres de --files-from terminan con un carácter NUL en lugar de un salto de línea (find -print0), para poder indicar cualquier nombre.</translation>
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
        <translation>Uso: %1 --convert [opciones] ARCHIVO...
Convierte archivos de audio desde una terminal o un script, sin ventana: la misma conversión,
nombres y etiquetas que «Convertir» en la ventana. Una carpeta indicada equivale a los archivos
de audio compatibles que contiene directamente (con --recursive, también debajo):
  %2
Una hoja cue (o una imagen de CD con su hoja al lado) equivale a las pistas de la hoja, cada una
con el nombre y las etiquetas de la hoja.
Un archivo indicado dos veces (con cualquier escritura, también mediante enlaces) se convierte una vez.
Un origen nunca se sobrescribe: una salida que ocuparía su lugar recibe &quot;-CONVERTED&quot; en su nombre.
Cada salida se escribe con un nombre oculto (&quot;.NOMBRE.zephra-part&quot;) y toma su propio nombre
solo al completarse, así una ejecución interrumpida no deja un archivo cortado que parezca terminado.

</translation>
    </message>
    <message>
        <source>--null: only with --files-from</source>
        <translation>--null: solo con --files-from</translation>
    </message>
    <message>
        <source>--files-from %1: cannot be read: %2</source>
        <translation>--files-from %1: no se puede leer: %2</translation>
    </message>
    <message>
        <source>Fine pitch in cents (hundredths of a semitone), %1 to %2, added to the key shift (default: 0).</source>
        <translation>Afinación fina en cents (centésimas de semitono), de %1 a %2, sumada al cambio de tono (por defecto: 0).</translation>
    </message>
    <message>
        <source>Tune every file to A = 440 Hz: each file&apos;s tuning is detected first and its own cents bring it there (with --to-key too).</source>
        <translation>Afinar cada archivo a La = 440 Hz: primero se detecta la afinación de cada archivo y sus propios cents lo llevan allí (también con --to-key).</translation>
    </message>
</context>
<context>
    <name>CueSheet</name>
    <message>
        <source>the cue sheet %1 cannot be read: %2</source>
        <translation>no se puede leer la hoja cue %1: %2</translation>
    </message>
    <message>
        <source>%1 is too large for a cue sheet</source>
        <translation>%1 es demasiado grande para una hoja cue</translation>
    </message>
    <message>
        <source>%1 is not a cue sheet libcue can read (no tracks found)</source>
        <translation>%1 no es una hoja cue que libcue pueda leer (no se encontraron pistas)</translation>
    </message>
    <message>
        <source>the audio file %1 named by %2 is not beside it</source>
        <translation>el archivo de audio %1 indicado por %2 no está a su lado</translation>
    </message>
    <message>
        <source>track %1 of %2 has no INDEX 01</source>
        <translation>la pista %1 de %2 no tiene INDEX 01</translation>
    </message>
    <message>
        <source>%1 has no audio tracks</source>
        <translation>%1 no tiene pistas de audio</translation>
    </message>
    <message>
        <source>track %1 of %2 starts before track %3 does</source>
        <translation>la pista %1 de %2 empieza antes que la pista %3</translation>
    </message>
</context>
<context>
    <name>DesktopSignals</name>
    <message>
        <source>1 file converted</source>
        <translation>1 archivo convertido</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n archivo convertido</numerusform>
            <numerusform>%n archivos convertidos</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversión terminada</translation>
    </message>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Conversión terminada con fallos</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fallido</numerusform>
            <numerusform>%n fallidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n omitido</numerusform>
            <numerusform>%n omitidos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationPage</name>
    <message>
        <source>Step 3: Choose destination folder</source>
        <translation>Paso 3: elija la carpeta de destino</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Carpeta de destino</translation>
    </message>
    <message>
        <source>This program will NEVER delete/overwrite original files!</source>
        <translation>¡Este programa NUNCA borra ni sobrescribe los archivos originales!</translation>
    </message>
    <message>
        <source>For conversion to same file format (mp3-&gt;mp3 with different tempo for example) please choose &quot;other folder&quot; option for destination,otherwise an &quot;converted&quot; tag will be added to the end of converted filename.</source>
        <translation>Para convertir al mismo formato (por ejemplo, mp3-&gt;mp3 con otro tempo), elija la opción «Otra carpeta» como destino; de lo contrario, se añadirá «converted» al final del nombre del archivo convertido.</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Ejemplo: %1</translation>
    </message>
    <message>
        <source>Sa&amp;me as file&apos;s source folder</source>
        <translation>Igual que la carpeta de &amp;origen</translation>
    </message>
    <message>
        <source>&amp;Other folder</source>
        <translation>Otra &amp;carpeta</translation>
    </message>
    <message>
        <source>Bro&amp;wse</source>
        <translation>E&amp;xaminar</translation>
    </message>
    <message>
        <source>O&amp;verwrite existing files</source>
        <translation>&amp;Sobrescribir archivos existentes</translation>
    </message>
    <message>
        <source>Output names</source>
        <translation>Nombres de salida</translation>
    </message>
    <message>
        <source>Keep &amp;folder structure</source>
        <translation>Ma&amp;ntener estructura de carpetas</translation>
    </message>
    <message>
        <source>With &quot;Other folder&quot;: each output keeps its source&apos;s folders below the folder the sources have in common.</source>
        <translation>Con «Otra carpeta»: cada salida conserva las carpetas de su origen por debajo de la carpeta común a los orígenes.</translation>
    </message>
    <message>
        <source>&amp;Name pattern:</source>
        <translation>Pat&amp;rón de nombre:</translation>
    </message>
    <message>
        <source>{albumartist}/{album}/{track:02} - {title}</source>
        <translation>{albumartist}/{album}/{track:02} - {title}</translation>
    </message>
    <message>
        <source>Empty: each output keeps its source&apos;s name. Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; &quot;/&quot; makes folders.</source>
        <translation>Vacío: cada salida conserva el nombre de su origen. Campos: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; «/» crea carpetas.</translation>
    </message>
    <message>
        <source>Name pattern</source>
        <translation>Patrón de nombre</translation>
    </message>
    <message>
        <source>Writes each output beside its source</source>
        <translation>Escribe cada salida junto a su origen</translation>
    </message>
    <message>
        <source>Writes the outputs to the folder below</source>
        <translation>Escribe las salidas en la carpeta de abajo</translation>
    </message>
    <message>
        <source>The folder the outputs go to with &quot;Other folder&quot;</source>
        <translation>La carpeta a la que van las salidas con «Otra carpeta»</translation>
    </message>
    <message>
        <source>Chooses the destination folder</source>
        <translation>Elige la carpeta de destino</translation>
    </message>
    <message>
        <source>Replaces an output that already exists; unchecked, you are asked for each one</source>
        <translation>Reemplaza una salida que ya existe; sin marcar, se le pregunta por cada una</translation>
    </message>
</context>
<context>
    <name>DetailsBox</name>
    <message>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Every file with its whole reason</source>
        <translation>Cada archivo con su motivo completo</translation>
    </message>
    <message>
        <source>&amp;Show Details...</source>
        <translation>&amp;Mostrar detalles...</translation>
    </message>
    <message>
        <source>Shows or hides every file with its whole reason</source>
        <translation>Muestra u oculta cada archivo con su motivo completo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Copies the message and every file&apos;s reason</source>
        <translation>Copia el mensaje y el motivo de cada archivo</translation>
    </message>
    <message>
        <source>Hide &amp;Details...</source>
        <translation>Ocultar &amp;detalles...</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>The message; it scrolls when it is taller than the screen</source>
        <translation>El mensaje; se desplaza si es más alto que la pantalla</translation>
    </message>
    <message>
        <source>Closes this message</source>
        <translation>Cierra este mensaje</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>(Error code: %1)</source>
        <translation>(Código de error: %1)</translation>
    </message>
</context>
<context>
    <name>EngineFailure</name>
    <message>
        <source>engine error %1</source>
        <translation>error del motor %1</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Supported Audio files (%1)</source>
        <translation>Archivos de audio compatibles (%1)</translation>
    </message>
    <message>
        <source>Not analysed: %1</source>
        <translation>No analizado: %1</translation>
    </message>
    <message>
        <source>The file&apos;s tag says %1 BPM</source>
        <translation>La etiqueta del archivo indica %1 BPM</translation>
    </message>
    <message>
        <source>The file&apos;s tag says %1</source>
        <translation>La etiqueta del archivo indica %1</translation>
    </message>
    <message>
        <source>The detected figures are what a target tempo or key uses.</source>
        <translation>Un tempo o una tonalidad de destino usa los valores detectados.</translation>
    </message>
</context>
<context>
    <name>FileListController</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cancel adding folders</source>
        <translation>Cancelar la adición de carpetas</translation>
    </message>
    <message>
        <source>Adding folders: looking for audio files...</source>
        <translation>Añadiendo carpetas: buscando archivos de audio...</translation>
    </message>
    <message>
        <source>Adding folders: %1 audio files found</source>
        <translation>Añadiendo carpetas: %1 archivos de audio encontrados</translation>
    </message>
    <message numerus="yes">
        <source>%n audio files added from the folders.</source>
        <translation>
            <numerusform>%n archivo de audio añadido desde las carpetas.</numerusform>
            <numerusform>%n archivos de audio añadidos desde las carpetas.</numerusform>
        </translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Añadir carpeta</translation>
    </message>
    <message>
        <source>Cue sheets of CD images (*.cue)</source>
        <translation>Hojas cue de imágenes de CD (*.cue)</translation>
    </message>
    <message>
        <source>These cue sheets could not be read:</source>
        <translation>No se pudieron leer estas hojas cue:</translation>
    </message>
</context>
<context>
    <name>FilesPage</name>
    <message>
        <source>Step 1: Choose source files</source>
        <translation>Paso 1: elija los archivos de origen</translation>
    </message>
    <message>
        <source>Source files</source>
        <translation>Archivos de origen</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonalidad</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Sonoridad</translation>
    </message>
    <message>
        <source>Add &amp;folder...</source>
        <translation>&amp;Carpeta...</translation>
    </message>
    <message>
        <source>Adds every audio file in a folder and its subfolders, hidden ones left out.</source>
        <translation>Añade cada archivo de audio de una carpeta y sus subcarpetas, salvo los ocultos.</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Afinación</translation>
    </message>
    <message>
        <source>&amp;Add files...</source>
        <translation>&amp;Añadir...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>Remo&amp;ve all</source>
        <translation>Quitar t&amp;odo</translation>
    </message>
    <message>
        <source>&amp;Check all</source>
        <translation>Ma&amp;rcar todo</translation>
    </message>
    <message>
        <source>U&amp;ncheck all</source>
        <translation>De&amp;smarcar</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>In&amp;vertir</translation>
    </message>
    <message>
        <source>Sho&amp;w path</source>
        <translation>Ver r&amp;uta</translation>
    </message>
    <message>
        <source>New for&amp;mat:</source>
        <translation>&amp;Nuevo formato:</translation>
    </message>
    <message>
        <source>C&amp;onvert</source>
        <translation>Conv&amp;ertir</translation>
    </message>
    <message>
        <source>The files to convert with their length, tempo, key, loudness and tuning; the checked ones are converted</source>
        <translation>Los archivos a convertir con su duración, tempo, tono, sonoridad y afinación; se convierten los marcados</translation>
    </message>
    <message>
        <source>Chooses audio files to add to the list</source>
        <translation>Elige archivos de audio para añadir a la lista</translation>
    </message>
    <message>
        <source>Takes the selected file off the list</source>
        <translation>Quita el archivo seleccionado de la lista</translation>
    </message>
    <message>
        <source>Empties the list</source>
        <translation>Vacía la lista</translation>
    </message>
    <message>
        <source>Checks every file in the list</source>
        <translation>Marca cada archivo de la lista</translation>
    </message>
    <message>
        <source>Unchecks every file in the list</source>
        <translation>Desmarca cada archivo de la lista</translation>
    </message>
    <message>
        <source>Checks the unchecked files and unchecks the others</source>
        <translation>Marca los archivos sin marcar y desmarca los demás</translation>
    </message>
    <message>
        <source>Shows each file&apos;s folder in the list</source>
        <translation>Muestra la carpeta de cada archivo en la lista</translation>
    </message>
    <message>
        <source>The format the checked files are converted to</source>
        <translation>El formato al que se convierten los archivos marcados</translation>
    </message>
    <message>
        <source>Converts every checked file</source>
        <translation>Convierte cada archivo marcado</translation>
    </message>
</context>
<context>
    <name>FormatPage</name>
    <message>
        <source>Keep as is</source>
        <translation>Sin cambios</translation>
    </message>
    <message>
        <source>Normalise to −%1 LUFS</source>
        <translation>Normalizar a −%1 LUFS</translation>
    </message>
    <message>
        <source>Step 2: Set new format parameters</source>
        <translation>Paso 2: ajuste los parámetros del nuevo formato</translation>
    </message>
    <message>
        <source>Wav settings</source>
        <translation>Ajustes de Wav</translation>
    </message>
    <message>
        <source>Sample rate:</source>
        <translation>Frec. de muestreo:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Canales:</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Estéreo</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Mp3 settings</source>
        <translation>Ajustes de Mp3</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Tasa de bits:</translation>
    </message>
    <message>
        <source>Wma settings</source>
        <translation>Ajustes de Wma</translation>
    </message>
    <message>
        <source>Ogg settings</source>
        <translation>Ajustes de Ogg</translation>
    </message>
    <message>
        <source>Specify quality, between -1 (very low) and 10 (very high) instead of specifying a particular bitrate. The default quality level is 3.</source>
        <translation>Indique una calidad entre -1 (muy baja) y 10 (muy alta) en lugar de una tasa de bits concreta. La calidad predeterminada es 3.</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Alta calidad</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rápido</translation>
    </message>
    <message>
        <source>High quality sounds cleaner; Fast converts sooner.</source>
        <translation>Alta calidad suena más limpio; Rápido termina antes.</translation>
    </message>
    <message>
        <source>Flac settings</source>
        <translation>Ajustes de Flac</translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation>Compresión:</translation>
    </message>
    <message>
        <source>Bit depth:</source>
        <translation>Profundidad:</translation>
    </message>
    <message>
        <source>16/24-bit: 24-bit when the source has more than 16 bits, else 16-bit</source>
        <translation>16/24 bits: 24 bits si el origen tiene más de 16 bits; si no, 16 bits</translation>
    </message>
    <message>
        <source>Opus settings</source>
        <translation>Ajustes de Opus</translation>
    </message>
    <message>
        <source>Brings every output to the same loudness (EBU R128), its true peak at most -1 dBTP.</source>
        <translation>Lleva cada salida a la misma sonoridad (EBU R128), con un true peak de como máximo -1 dBTP.</translation>
    </message>
    <message>
        <source>Writes ReplayGain 2.0 track gain and peak to every output, and the album&apos;s when all outputs go to one folder.</source>
        <translation>Escribe la ganancia y el pico ReplayGain 2.0 de pista en cada salida, y los del álbum cuando todas las salidas van a una misma carpeta.</translation>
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
        <translation>(ninguno)</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preajuste</translation>
    </message>
    <message>
        <source>Sets the output format and this page&apos;s settings to a saved set.</source>
        <translation>Ajusta el formato de salida y los ajustes de esta página a un conjunto guardado.</translation>
    </message>
    <message>
        <source>Keeps the output format and this page&apos;s settings under a name.</source>
        <translation>Guarda el formato de salida y los ajustes de esta página con un nombre.</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Renombrar...</translation>
    </message>
    <message>
        <source>Gives the chosen preset another name.</source>
        <translation>Da otro nombre al preajuste elegido.</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Deletes the chosen preset.</source>
        <translation>Elimina el preajuste elegido.</translation>
    </message>
    <message>
        <source>R&amp;eset all</source>
        <translation>Restablecer t&amp;odo</translation>
    </message>
    <message>
        <source>Tempo and ke&amp;y:</source>
        <translation>Tempo y to&amp;no:</translation>
    </message>
    <message>
        <source>Loud&amp;ness:</source>
        <translation>&amp;Sonoridad:</translation>
    </message>
    <message>
        <source>Replay&amp;Gain</source>
        <translation>Replay&amp;Gain</translation>
    </message>
    <message>
        <source>Sample rate of the %1 files</source>
        <translation>Frecuencia de muestreo de los archivos %1</translation>
    </message>
    <message>
        <source>Writes the %1 files in stereo</source>
        <translation>Escribe los archivos %1 en estéreo</translation>
    </message>
    <message>
        <source>Writes the %1 files in mono</source>
        <translation>Escribe los archivos %1 en mono</translation>
    </message>
    <message>
        <source>Bit rate of the %1 files</source>
        <translation>Tasa de bits de los archivos %1</translation>
    </message>
    <message>
        <source>Ogg quality</source>
        <translation>Calidad Ogg</translation>
    </message>
    <message>
        <source>Compression level of the Flac files: higher is smaller and slower, always lossless</source>
        <translation>Nivel de compresión de los archivos Flac: más alto es más pequeño y más lento, siempre sin pérdida</translation>
    </message>
    <message>
        <source>Preset:</source>
        <translation>Preajuste:</translation>
    </message>
    <message>
        <source>Sa&amp;ve preset...</source>
        <translation>G&amp;uardar...</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Warning!</source>
        <translation>¡Atención!</translation>
    </message>
    <message>
        <source>Unable to view help (*.qch). Update the Qt help system: install the &quot;libqt6help6&quot; and &quot;libqt6sql6-sqlite&quot; packages.</source>
        <translation>No se puede ver la ayuda (*.qch). Actualice el sistema de ayuda de Qt: instale los paquetes &quot;libqt6help6&quot; y &quot;libqt6sql6-sqlite&quot;.</translation>
    </message>
</context>
<context>
    <name>KeyShift</name>
    <message>
        <source>-12 (Octave down)</source>
        <translation>-12 (octava abajo)</translation>
    </message>
    <message>
        <source>+12 (Octave up)</source>
        <translation>+12 (octava arriba)</translation>
    </message>
    <message>
        <source>Original Key</source>
        <translation>Tonalidad original</translation>
    </message>
    <message>
        <source>%1%2 semitone</source>
        <translation>%1%2 semitono</translation>
    </message>
    <message>
        <source>%1%2 semitones</source>
        <translation>%1%2 semitonos</translation>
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
        <translation>La = %1 Hz, %2 cents por debajo de La 440</translation>
    </message>
    <message>
        <source>A = %1 Hz, %2 cents sharp of A440</source>
        <translation>La = %1 Hz, %2 cents por encima de La 440</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>&amp;1. Files   </source>
        <translation>&amp;1. Archivos   </translation>
    </message>
    <message>
        <source>&amp;2. New Format Settings</source>
        <translation>&amp;2. Ajustes del nuevo formato</translation>
    </message>
    <message>
        <source>&amp;3. Destination</source>
        <translation>&amp;3. Destino</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Pasos</translation>
    </message>
    <message>
        <source>The three steps of a conversion: files, format, destination</source>
        <translation>Los tres pasos de una conversión: archivos, formato, destino</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Abo&amp;ut</source>
        <translation>&amp;Info</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>{%1} is not a field; use title, artist, album, albumartist, genre, date, year, composer, track, disc or name</source>
        <translation>{%1} no es un campo; use title, artist, album, albumartist, genre, date, year, composer, track, disc o name</translation>
    </message>
    <message>
        <source>the pattern is empty</source>
        <translation>el patrón está vacío</translation>
    </message>
    <message>
        <source>the pattern names a path below the destination; it cannot start with &quot;/&quot;</source>
        <translation>el patrón indica una ruta bajo el destino; no puede empezar por &quot;/&quot;</translation>
    </message>
</context>
<context>
    <name>PlayerController</name>
    <message>
        <source>Cannot play</source>
        <translation>No se puede reproducir</translation>
    </message>
    <message>
        <source>Tempo %1%</source>
        <translation>Tempo %1 %</translation>
    </message>
    <message>
        <source>Key 0</source>
        <translation>Tono 0</translation>
    </message>
    <message>
        <source>Key %1%2</source>
        <translation>Tono %1%2</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tonalidad</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>No se puede reproducir %1: %2</translation>
    </message>
    <message>
        <source>No sound device</source>
        <translation>Ningún dispositivo de sonido</translation>
    </message>
    <message>
        <source>Opening the sound device...</source>
        <translation>Abriendo el dispositivo de sonido...</translation>
    </message>
    <message>
        <source>Loop %1 - %2</source>
        <translation>Bucle %1 - %2</translation>
    </message>
    <message>
        <source>No tuning known</source>
        <translation>Afinación desconocida</translation>
    </message>
    <message>
        <source>No beats found in this file</source>
        <translation>No se encontraron pulsos en este archivo</translation>
    </message>
    <message>
        <source>Loop snapped to bars</source>
        <translation>Bucle ajustado a los compases</translation>
    </message>
    <message>
        <source>Loop snapped to beats</source>
        <translation>Bucle ajustado a los pulsos</translation>
    </message>
    <message>
        <source>Set A and B first</source>
        <translation>Primero fije A y B</translation>
    </message>
</context>
<context>
    <name>PlayerStrip</name>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Vol</source>
        <translation>Vol</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tono</translation>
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
        <translation>Convertir cada archivo a este tempo: cada uno recibe su propio tempo según sus BPM detectados</translation>
    </message>
    <message>
        <source>Target BPM</source>
        <translation>BPM de destino</translation>
    </message>
    <message>
        <source>Convert every file to this key: each moves by its own semitones from its detected key</source>
        <translation>Convertir cada archivo a esta tonalidad: cada uno se mueve sus propios semitonos desde su tonalidad detectada</translation>
    </message>
    <message>
        <source>Target key</source>
        <translation>Tonalidad de destino</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Set loop start</source>
        <translation>Fijar el inicio del bucle</translation>
    </message>
    <message>
        <source>Set the loop&apos;s start (A) at the play position  [</source>
        <translation>Fijar el inicio del bucle (A) en la posición de reproducción  [</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Set loop end</source>
        <translation>Fijar el final del bucle</translation>
    </message>
    <message>
        <source>Set the loop&apos;s end (B) at the play position  ]</source>
        <translation>Fijar el final del bucle (B) en la posición de reproducción  ]</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Bucle</translation>
    </message>
    <message>
        <source>Repeat from B back to A while playing  L</source>
        <translation>Repetir de B a A durante la reproducción  L</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Re&amp;producir</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>&amp;Loop</source>
        <translation>&amp;Bucle</translation>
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
        <translation>Afinación fina en cents (centésimas de semitono), sumada al tono, para escucha y conversión</translation>
    </message>
    <message>
        <source>&amp;Tune to A440</source>
        <translation>A&amp;finar a 440</translation>
    </message>
    <message>
        <source>Tune to A440</source>
        <translation>Afinar a La 440</translation>
    </message>
    <message>
        <source>Set the cents that bring the selected file&apos;s detected tuning to A = 440 Hz</source>
        <translation>Fija los cents que llevan la afinación detectada del archivo seleccionado a La = 440 Hz</translation>
    </message>
    <message>
        <source>to &amp;BPM</source>
        <translation>→ BP&amp;M</translation>
    </message>
    <message>
        <source>to &amp;key</source>
        <translation>→ &amp;tono</translation>
    </message>
    <message>
        <source>to A&amp;440</source>
        <translation>→ &amp;440</translation>
    </message>
    <message>
        <source>Convert every file tuned to A = 440 Hz: each gets its own cents from its detected tuning</source>
        <translation>Convertir cada archivo afinado a La = 440 Hz: cada uno recibe sus propios cents según su afinación detectada</translation>
    </message>
    <message>
        <source>Plays the selected file, or pauses it  Space</source>
        <translation>Reproduce el archivo seleccionado o lo pausa  Espacio</translation>
    </message>
    <message>
        <source>Stops playing</source>
        <translation>Detiene la reproducción</translation>
    </message>
    <message>
        <source>Where the file plays; Left and Right move 5 seconds</source>
        <translation>Dónde se reproduce el archivo; Izquierda y Derecha mueven 5 segundos</translation>
    </message>
    <message>
        <source>Volume of the preview</source>
        <translation>Volumen de la escucha</translation>
    </message>
    <message>
        <source>Key change, for preview and conversion</source>
        <translation>Cambio de tono, para escucha y conversión</translation>
    </message>
    <message>
        <source>Tempo, for preview and conversion  + -</source>
        <translation>Tempo, para escucha y conversión  + -</translation>
    </message>
    <message>
        <source>The tempo &quot;to BPM&quot; converts every file to</source>
        <translation>El tempo al que «→ BPM» convierte cada archivo</translation>
    </message>
    <message>
        <source>The key &quot;to key&quot; converts every file to</source>
        <translation>El tono al que «→ tono» convierte cada archivo</translation>
    </message>
    <message>
        <source>Snap</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>Snap to beats</source>
        <translation>Ajustar a los pulsos</translation>
    </message>
    <message>
        <source>Move A and B to the nearest beats; with Shift or Ctrl held, to the nearest bar starts</source>
        <translation>Mover A y B a los pulsos más cercanos; con Mayús o Ctrl pulsada, a los inicios de compás más cercanos</translation>
    </message>
    <message>
        <source>Trainer</source>
        <translation>Rampa</translation>
    </message>
    <message>
        <source>Tempo trainer</source>
        <translation>Entrenador de tempo</translation>
    </message>
    <message>
        <source>While the loop plays, raise the tempo step by step; Stop returns to the starting tempo</source>
        <translation>Mientras suena el bucle, subir el tempo paso a paso; Detener vuelve al tempo inicial</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Trainer's starting tempo</source>
        <translation>Tempo inicial del entrenador</translation>
    </message>
    <message>
        <source>The tempo the trainer starts from, in percent</source>
        <translation>El tempo con el que empieza el entrenador, en porcentaje</translation>
    </message>
    <message>
        <source>to </source>
        <translation>a </translation>
    </message>
    <message>
        <source>Trainer's final tempo</source>
        <translation>Tempo final del entrenador</translation>
    </message>
    <message>
        <source>The tempo the trainer stops rising at, in percent</source>
        <translation>El tempo en el que el entrenador deja de subir, en porcentaje</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Trainer's step</source>
        <translation>Paso del entrenador</translation>
    </message>
    <message>
        <source>How much the tempo rises at each step, in percent</source>
        <translation>Cuánto sube el tempo en cada paso, en porcentaje</translation>
    </message>
    <message>
        <source>every </source>
        <translation>cada </translation>
    </message>
    <message>
        <source>Passes per step</source>
        <translation>Pasadas por paso</translation>
    </message>
    <message>
        <source>How many passes of the loop are played before each step</source>
        <translation>Cuántas pasadas del bucle se tocan antes de cada paso</translation>
    </message>
    <message>
        <source>Convert loop</source>
        <translation>Convertir bucle</translation>
    </message>
    <message>
        <source>Convert only the loop from A to B, at this tempo, key and cents, to the chosen format and destination</source>
        <translation>Convertir solo el bucle de A a B, con este tempo, tono y cents, al formato y destino elegidos</translation>
    </message>
</context>
<context>
    <name>PresetController</name>
    <message>
        <source>Comes with the program</source>
        <translation>Incluido con el programa</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program and cannot be renamed; save it under another name.</source>
        <translation>«%1» viene con el programa y no se puede renombrar; guárdelo con otro nombre.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program and cannot be deleted.</source>
        <translation>«%1» viene con el programa y no se puede eliminar.</translation>
    </message>
    <message>
        <source>Gives the chosen preset another name.</source>
        <translation>Da otro nombre al preajuste elegido.</translation>
    </message>
    <message>
        <source>Deletes the chosen preset.</source>
        <translation>Elimina el preajuste elegido.</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Guardar preajuste</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Nombre del preajuste:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program. Save your settings in its place? Deleting your preset later brings the program&apos;s back.</source>
        <translation>«%1» viene con el programa. ¿Guardar sus ajustes en su lugar? Si más tarde elimina su preajuste, vuelve el del programa.</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Replace it?</source>
        <translation>Ya existe un preajuste llamado «%1». ¿Reemplazarlo?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Renombrar preajuste</translation>
    </message>
    <message>
        <source>New name of the preset:</source>
        <translation>Nuevo nombre del preajuste:</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Eliminar preajuste</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>¿Eliminar el preajuste «%1»?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Error initializing audio!</source>
        <translation>¡Error al iniciar el audio!</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Destination file already exists:</source>
        <translation>El archivo de destino ya existe:</translation>
    </message>
    <message>
        <source>Do you want to overwrite it?</source>
        <translation>¿Desea sobrescribirlo?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>Overwrite &amp;all</source>
        <translation>Sí a &amp;todo</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>S&amp;kip all</source>
        <translation>No a t&amp;odo</translation>
    </message>
    <message>
        <source>Replaces the existing file</source>
        <translation>Reemplaza el archivo existente</translation>
    </message>
    <message>
        <source>Replaces every existing file of this conversion</source>
        <translation>Reemplaza cada archivo existente de esta conversión</translation>
    </message>
    <message>
        <source>Keeps the existing file and leaves its source out</source>
        <translation>Conserva el archivo existente y omite su origen</translation>
    </message>
    <message>
        <source>Keeps every existing file of this conversion</source>
        <translation>Conserva cada archivo existente de esta conversión</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Converting 1/12</source>
        <translation>Convirtiendo 1/12</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Origen:</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Destino:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Delete new files on cancel</source>
        <translation>&amp;Borrar nuevos al cancelar</translation>
    </message>
    <message>
        <source>Stops the conversion  Esc</source>
        <translation>Detiene la conversión  Esc</translation>
    </message>
    <message>
        <source>On Cancel, removes the files this conversion wrote</source>
        <translation>Al cancelar, borra los archivos que escribió esta conversión</translation>
    </message>
    <message>
        <source>Progress of the file</source>
        <translation>Progreso del archivo</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Mp3 encoding by LAME</source>
        <translation>Codificación Mp3 con LAME</translation>
    </message>
    <message>
        <source>Ogg encoding by Vorbis</source>
        <translation>Codificación Ogg con Vorbis</translation>
    </message>
    <message>
        <source>Licence: GPL-3.0-or-later</source>
        <translation>Licencia: GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Idioma: %1</translation>
    </message>
    <message>
        <source>Help pages: English for now</source>
        <translation>Páginas de ayuda: en inglés por ahora</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Closes this box</source>
        <translation>Cierra esta ventana</translation>
    </message>
</context>
<context>
    <name>TargetSettings</name>
    <message>
        <source>As source</source>
        <translation>Como el origen</translation>
    </message>
    <message>
        <source>%1 (fastest)</source>
        <translation>%1 (más rápido)</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (predeterminado)</translation>
    </message>
    <message>
        <source>%1 (smallest)</source>
        <translation>%1 (más pequeño)</translation>
    </message>
</context>
<context>
    <name>TempoKeyPlan</name>
    <message>
        <source>no tempo detected, converted at 100 %</source>
        <translation>no se detectó el tempo, convertido al 100 %</translation>
    </message>
    <message>
        <source>%1 BPM is too far from %2 BPM, converted at %3 (%4 BPM)</source>
        <translation>%1 BPM está demasiado lejos de %2 BPM, convertido al %3 (%4 BPM)</translation>
    </message>
    <message>
        <source>no key detected, key kept</source>
        <translation>no se detectó la tonalidad, se mantuvo</translation>
    </message>
</context>
<context>
    <name>convertoptions</name>
    <message>
        <source>Start from the preset NAME (one the window saved, or one that comes with the program: %1); the options given change it.</source>
        <translation>Partir del preajuste NAME (uno guardado por la ventana o uno incluido con el programa: %1); las opciones indicadas lo cambian.</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <translation>debe ser uno de %1</translation>
    </message>
    <message>
        <source>With --to: each output keeps its source&apos;s folders below the folder named (or, for a file named, below the working folder), the folders made as needed.</source>
        <translation>Con --to: cada salida conserva las carpetas de su origen bajo la carpeta indicada (o, para un archivo indicado, bajo la carpeta de trabajo); las carpetas se crean según haga falta.</translation>
    </message>
    <message>
        <source>Name each output from its tags, as &quot;{albumartist}/{album}/{track:02} - {title}&quot; (&quot;/&quot; makes folders). Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; an empty {albumartist} is {artist}, an empty {title} the source&apos;s name.</source>
        <translation>Nombrar cada salida según sus etiquetas, como &quot;{albumartist}/{album}/{track:02} - {title}&quot; (&quot;/&quot; crea carpetas). Campos: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; un {albumartist} vacío es {artist}, un {title} vacío el nombre del origen.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>AbLoop</name>
    <message>
        <source>Loop too short</source>
        <translation>Loop curto demais</translation>
    </message>
    <message>
        <source>Trainer: %1% (pass %2)</source>
        <translation>Treino: %1% (passada %2)</translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>An unexpected error stopped the conversion.</source>
        <translation>Um erro inesperado interrompeu a conversão.</translation>
    </message>
    <message>
        <source>The tempo and key of the file could not be worked out.</source>
        <translation>Não foi possível determinar o tempo e o tom do arquivo.</translation>
    </message>
    <message>
        <source>The file could not be converted.</source>
        <translation>Não foi possível converter o arquivo.</translation>
    </message>
    <message>
        <source>album ReplayGain not written: %1</source>
        <translation>ReplayGain do álbum não gravado: %1</translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>Não foi possível criar a pasta %1.</translation>
    </message>
</context>
<context>
    <name>BatchController</name>
    <message>
        <source>Choose destination folder</source>
        <translation>Escolher a pasta de destino</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Atenção!</translation>
    </message>
    <message>
        <source>Please choose destination folder!</source>
        <translation>Escolha uma pasta de destino!</translation>
    </message>
    <message>
        <source>Converting to %1 format</source>
        <translation>Convertendo para o formato %1</translation>
    </message>
    <message>
        <source>Converting %1/%2</source>
        <translation>Convertendo %1/%2</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>
... and %1 more, listed under Show Details.</source>
        <translation>
... e mais %1, listados em “Mostrar detalhes”.</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Atenção!</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be converted:</source>
        <translation>%1 de %2 arquivos não puderam ser convertidos:</translation>
    </message>
    <message>
        <source>

The other files were converted or skipped.</source>
        <translation>

Os demais arquivos foram convertidos ou pulados.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>Completed Running Audio File Convert</source>
        <translation>Conversão dos arquivos de áudio concluída</translation>
    </message>
    <message>
        <source>

Converted with a note:</source>
        <translation>

Convertidos com uma observação:</translation>
    </message>
    <message>
        <source>Could not be converted:
</source>
        <translation>Não puderam ser convertidos:
</translation>
    </message>
    <message>
        <source>Converted with a note:
</source>
        <translation>Convertidos com uma observação:
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ZEPHRA! Audio Converter: converts audio files in a batch, with tempo and key changes.
Named files are added to the source list; when the program is running already,
they are handed to the running copy.</source>
        <translation>ZEPHRA! Audio Converter: converte arquivos de áudio em lote, com mudanças de tempo e tom.
Os arquivos indicados são adicionados à lista de origem; se o programa já estiver em execução,
eles são entregues à cópia em execução.</translation>
    </message>
    <message>
        <source>Convert the named files without a window; &quot;--convert --help&quot; lists its options.</source>
        <translation>Converte os arquivos indicados sem janela; &quot;--convert --help&quot; lista suas opções.</translation>
    </message>
    <message>
        <source>Audio files (%1) to add.</source>
        <translation>Arquivos de áudio (%1) a adicionar.</translation>
    </message>
    <message>
        <source>--analyze needs at least one file</source>
        <translation>--analyze precisa de pelo menos um arquivo</translation>
    </message>
    <message>
        <source>Print each named file&apos;s tempo (BPM), key, loudness and tuning as a tab-separated table, without opening a window: file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, note (why a figure is empty), tuning_hz (the frequency of A4 the recording is played at). Names and notes are escaped as a TSV reader takes them: tab, newline, carriage return and backslash as \t, \n, \r and \\, a byte that is not UTF-8 as \xE9. Exit status 1 when a file or the table failed, 130 when interrupted (Ctrl-C, SIGTERM, SIGHUP).</source>
        <translation>Mostra o tempo (BPM), o tom, a loudness e a afinação de cada arquivo nomeado como uma tabela separada por tabulações, sem abrir janela: file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, note (por que um valor está vazio), tuning_hz (a frequência do Lá4 em que a gravação é tocada). Nomes e notas são escapados como um leitor TSV os lê: tabulação, nova linha, retorno de carro e barra invertida como \t, \n, \r e \\, um byte que não é UTF-8 como \xE9. Status de saída 1 quando um arquivo ou a tabela falhou, 130 quando interrompido (Ctrl-C, SIGTERM, SIGHUP).</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>FLAC compression level %1 is out of range; choose 0 to 8.</source>
        <translation>O nível de compressão FLAC %1 está fora do intervalo; escolha de 0 a 8.</translation>
    </message>
    <message>
        <source>Opus bit rate %1 Kbps is out of range; choose 32 to 256 Kbps.</source>
        <translation>A taxa de bits Opus de %1 Kbps está fora do intervalo; escolha de 32 a 256 Kbps.</translation>
    </message>
    <message>
        <source>The output format %1 Hz with %2 channels is not supported.</source>
        <translation>O formato de saída de %1 Hz com %2 canais não é suportado.</translation>
    </message>
    <message>
        <source>No bit rate is chosen for %1 output on the Format page.</source>
        <translation>Nenhuma taxa de bits foi escolhida para a saída %1 na página Formato.</translation>
    </message>
    <message>
        <source>Tempo %1% or key %2 is out of range.</source>
        <translation>O tempo %1% ou o tom %2 está fora do intervalo.</translation>
    </message>
    <message>
        <source>The output name %1 cannot be used as a file name on this system.</source>
        <translation>O nome de saída %1 não pode ser usado como nome de arquivo neste sistema.</translation>
    </message>
    <message>
        <source>The output %1 is a folder; choose another output name.</source>
        <translation>A saída %1 é uma pasta; escolha outro nome de saída.</translation>
    </message>
    <message>
        <source>The output %1 is not a regular file; choose another output name.</source>
        <translation>A saída %1 não é um arquivo comum; escolha outro nome de saída.</translation>
    </message>
    <message>
        <source>The output %1 is the source file itself; a source is never overwritten.</source>
        <translation>A saída %1 é o próprio arquivo de origem; uma origem nunca é sobrescrita.</translation>
    </message>
    <message>
        <source>Cannot set tempo %1% and key %2 for %3: %4.</source>
        <translation>Não é possível definir o tempo %1% e o tom %2 para %3: %4.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to %2 Hz with %3 channels.</source>
        <translation>Não é possível converter %1 para %2 Hz com %3 canais.</translation>
    </message>
    <message>
        <source>Cannot convert a part of %1: %2.</source>
        <translation>Não é possível converter uma parte de %1: %2.</translation>
    </message>
    <message>
        <source>The part %1 to %2 of %3 is empty; its end must come after its start.</source>
        <translation>A parte de %1 a %2 de %3 está vazia; o fim deve vir depois do início.</translation>
    </message>
    <message>
        <source>the end</source>
        <translation>o fim</translation>
    </message>
    <message>
        <source>The part starting at %1 lies after the end of %2 (%3).</source>
        <translation>A parte que começa em %1 fica depois do fim de %2 (%3).</translation>
    </message>
    <message>
        <source>the source ends at %1, before the part&apos;s end at %2</source>
        <translation>a origem termina em %1, antes do fim da parte em %2</translation>
    </message>
    <message>
        <source>Cannot decode %1: %2.</source>
        <translation>Não é possível decodificar %1: %2.</translation>
    </message>
    <message>
        <source>Cannot convert %1 to %2 Hz %3: %4.</source>
        <translation>Não é possível converter %1 para %2 Hz %3: %4.</translation>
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
        <translation>Não é possível alterar o tempo de %1: %2.</translation>
    </message>
    <message>
        <source>Writing %1 failed: %2 (the output or its folder was removed).</source>
        <translation>A gravação de %1 falhou: %2 (a saída ou sua pasta foi removida).</translation>
    </message>
    <message>
        <source>Writing %1 failed: another file took its place.</source>
        <translation>A gravação de %1 falhou: outro arquivo ocupou seu lugar.</translation>
    </message>
    <message>
        <source>%1 holds no audio that could be decoded.</source>
        <translation>%1 não contém áudio que possa ser decodificado.</translation>
    </message>
    <message>
        <source>Nothing was written to %1.</source>
        <translation>Nada foi gravado em %1.</translation>
    </message>
    <message>
        <source>Measuring the loudness of %1 failed: %2.</source>
        <translation>A medição do loudness de %1 falhou: %2.</translation>
    </message>
    <message>
        <source>no audible content, so its loudness was kept as it is</source>
        <translation>sem conteúdo audível, então o loudness foi mantido</translation>
    </message>
    <message>
        <source>Cannot change the loudness of %1: %2.</source>
        <translation>Não é possível alterar o loudness de %1: %2.</translation>
    </message>
    <message>
        <source>loudness %1 instead of %2: the gain stops where the true peak reaches %3 dBTP</source>
        <translation>loudness %1 em vez de %2: o ganho para onde o true peak chega a %3 dBTP</translation>
    </message>
    <message>
        <source>loudness %1 instead of %2 as the encoder wrote it</source>
        <translation>loudness %1 em vez de %2 como o codificador gravou</translation>
    </message>
    <message>
        <source>true peak %1 dBTP, above the ceiling of %2 dBTP, as the encoder wrote it</source>
        <translation>true peak de %1 dBTP, acima do teto de %2 dBTP, como o codificador gravou</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; was not found; install the %3 package.</source>
        <translation>O codificador %1 &apos;%2&apos; não foi encontrado; instale o pacote %3.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist; choose an existing destination folder.</source>
        <translation>A pasta %1 não existe; escolha uma pasta de destino existente.</translation>
    </message>
    <message>
        <source>Cannot write %1 in %2: the folder takes no new files; choose a folder you can write to.</source>
        <translation>Não é possível gravar %1 em %2: a pasta não aceita arquivos novos; escolha uma pasta em que você possa gravar.</translation>
    </message>
    <message>
        <source>Cannot write %1 in %2: %3; choose a folder you can write to.</source>
        <translation>Não é possível gravar %1 em %2: %3; escolha uma pasta em que você possa gravar.</translation>
    </message>
    <message>
        <source>Cannot write %1: the disk is full.</source>
        <translation>Não é possível gravar %1: o disco está cheio.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>Não é possível gravar %1: %2.</translation>
    </message>
    <message>
        <source>the source ends at %1 of the %2 it states: %3 is missing (the file is incomplete)</source>
        <translation>a origem termina em %1 dos %2 declarados: faltam %3 (o arquivo está incompleto)</translation>
    </message>
    <message>
        <source>1 damaged sample in the source (not a number, infinite or far beyond full scale; the first at %1) was written as silence</source>
        <translation>1 amostra danificada na origem (não é um número, infinita ou muito acima da escala cheia; a primeira em %1) foi gravada como silêncio</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged samples in the source (not a number, infinite or far beyond full scale; the first at %1) were written as silence</source>
        <translation>
            <numerusform>%n amostra danificada na origem (não é um número, infinita ou muito acima da escala cheia; a primeira em %1) foi gravada como silêncio</numerusform>
            <numerusform>%n amostras danificadas na origem (não são números, infinitas ou muito acima da escala cheia; a primeira em %1) foram gravadas como silêncio</numerusform>
        </translation>
    </message>
    <message>
        <source>The WMA encoder cannot write %1 Kbps at %2 Hz %3; choose another bit rate.</source>
        <translation>O codificador WMA não consegue gravar %1 Kbps a %2 Hz %3; escolha outra taxa de bits.</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; could not be started: %3.</source>
        <translation>Não foi possível iniciar o codificador %1 &apos;%2&apos;: %3.</translation>
    </message>
    <message>
        <source>Cannot start writing %1: %2.</source>
        <translation>Não é possível começar a gravar %1: %2.</translation>
    </message>
    <message>
        <source>The %1 encoder &apos;%2&apos; failed: %3.</source>
        <translation>O codificador %1 &apos;%2&apos; falhou: %3.</translation>
    </message>
    <message>
        <source>Writing %1 failed: %2.</source>
        <translation>A gravação de %1 falhou: %2.</translation>
    </message>
    <message>
        <source>Converting %1 failed: %2.</source>
        <translation>A conversão de %1 falhou: %2.</translation>
    </message>
    <message>
        <source>%1 is a folder in the way of the output&apos;s part file %2; remove it.</source>
        <translation>%1 é uma pasta no caminho do arquivo parcial %2 da saída; remova-a.</translation>
    </message>
    <message>
        <source>The finished %1 could not take its name: %2.</source>
        <translation>O arquivo concluído %1 não pôde receber o nome: %2.</translation>
    </message>
</context>
<context>
    <name>ConversionController</name>
    <message>
        <source>No bit rate is selected for %1 on the Format page; choose one and convert again.</source>
        <translation>Nenhuma taxa de bits está selecionada para %1 na página Formato; escolha uma e converta novamente.</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>%1: skipped: exists (%2)%3</source>
        <translation>%1: pulado: existe (%2)%3</translation>
    </message>
    <message>
        <source>; --overwrite replaces it</source>
        <translation>; --overwrite o substitui</translation>
    </message>
    <message>
        <source>%1: converted -&gt; %2%3</source>
        <translation>%1: convertido -&gt; %2%3</translation>
    </message>
    <message>
        <source>%1: failed: %2</source>
        <translation>%1: falhou: %2</translation>
    </message>
    <message>
        <source>%1: failed: album ReplayGain not written: %2</source>
        <translation>%1: falhou: ReplayGain do álbum não gravado: %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 convertidos</translation>
    </message>
    <message>
        <source>%1 skipped</source>
        <translation>%1 pulados</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 com falha</translation>
    </message>
    <message>
        <source>%1 without album ReplayGain</source>
        <translation>%1 sem ReplayGain do álbum</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrompido</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1: cancelado</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>arquivo ou pasta inexistente</translation>
    </message>
    <message>
        <source>a folder with no audio files (%1)</source>
        <translation>uma pasta sem arquivos de áudio (%1)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>não é um arquivo comum</translation>
    </message>
    <message>
        <source>%1: standard output could not be written: %2
</source>
        <translation>%1: não foi possível gravar a saída padrão: %2
</translation>
    </message>
    <message>
        <source>%1: the audio engine could not start: %2
</source>
        <translation>%1: não foi possível iniciar o mecanismo de áudio: %2
</translation>
    </message>
    <message>
        <source>%1% of %2 files, %3 converting</source>
        <translation>%1% de %2 arquivos, %3 em andamento</translation>
    </message>
    <message>
        <source>a folder with no audio files below it (%1)</source>
        <translation>uma pasta sem arquivos de áudio abaixo dela (%1)</translation>
    </message>
</context>
<context>
    <name>ConvertOptions</name>
    <message>
        <source>must be a whole number from %1 to %2</source>
        <translation>deve ser um número inteiro de %1 a %2</translation>
    </message>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
    <message>
        <source>Convert the named files without a window (this command).</source>
        <translation>Converter os arquivos indicados sem janela (este comando).</translation>
    </message>
    <message>
        <source>Ignore the settings the window saved: options left out take their defaults.</source>
        <translation>Ignorar as configurações salvas pela janela: as opções omitidas assumem o padrão.</translation>
    </message>
    <message>
        <source>Output format: %1 (default: wav).</source>
        <translation>Formato de saída: %1 (padrão: wav).</translation>
    </message>
    <message>
        <source>must be %1</source>
        <translation>deve ser %1</translation>
    </message>
    <message>
        <source>must be %1%2</source>
        <translation>deve ser %1%2</translation>
    </message>
    <message>
        <source>, or source</source>
        <translation>, ou source</translation>
    </message>
    <message>
        <source>Bit rate in kbps, for mp3, wma and opus. MP3: 32 to 320 from 32000 Hz up, 8 to 160 below (default: 128); WMA: one the encoder offers for the rate and channels (default: the highest); Opus: %1 (default: 128 stereo, 64 mono).</source>
        <translation>Taxa de bits em kbps, para mp3, wma e opus. MP3: de 32 a 320 a partir de 32000 Hz, de 8 a 160 abaixo (padrão: 128); WMA: uma que o codificador ofereça para a taxa e os canais (padrão: a mais alta); Opus: %1 (padrão: 128 estéreo, 64 mono).</translation>
    </message>
    <message>
        <source>FLAC compression level, 0 (fastest) to 8 (smallest) (default: %1).</source>
        <translation>Nível de compressão FLAC, de 0 (mais rápido) a 8 (menor) (padrão: %1).</translation>
    </message>
    <message>
        <source>must be a number from %1 to %2</source>
        <translation>deve ser um número de %1 a %2</translation>
    </message>
    <message>
        <source>Convert every file to this key, one of the 24 (&quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot;, &quot;Eb&quot;): each file&apos;s own key is detected first and moved by at most 6 semitones.</source>
        <translation>Converter cada arquivo para este tom, um dos 24 (&quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot;, &quot;Eb&quot;): o tom de cada arquivo é detectado primeiro e movido no máximo 6 semitons.</translation>
    </message>
    <message>
        <source>must be one of the 24 keys, as &quot;C major&quot;, &quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot; or &quot;Eb&quot;</source>
        <translation>deve ser um dos 24 tons, como &quot;C major&quot;, &quot;A minor&quot;, &quot;Am&quot;, &quot;F#m&quot; ou &quot;Eb&quot;</translation>
    </message>
    <message>
        <source>Bring every output to this loudness (EBU R128, true peak at most -1 dBTP): %1, or keep (the default).</source>
        <translation>Levar cada saída a este loudness (EBU R128, true peak no máximo -1 dBTP): %1, ou keep (padrão).</translation>
    </message>
    <message>
        <source>must be %1 or keep</source>
        <translation>deve ser %1 ou keep</translation>
    </message>
    <message>
        <source>Write ReplayGain 2.0 track gain and peak tags to every output (and album gain for the files of one run).</source>
        <translation>Gravar as tags ReplayGain 2.0 de ganho e pico da faixa em cada saída (e o ganho do álbum para os arquivos de uma execução).</translation>
    </message>
    <message>
        <source>Change tempo and key with the fast stretcher (SoundTouch).</source>
        <translation>Alterar o tempo e o tom com o esticador rápido (SoundTouch).</translation>
    </message>
    <message>
        <source>Change tempo and key with the high-quality stretcher (Rubber Band; the default).</source>
        <translation>Alterar o tempo e o tom com o esticador de alta qualidade (Rubber Band; padrão).</translation>
    </message>
    <message>
        <source>Convert each source from this time on: seconds (&quot;75.5&quot;) or minutes and seconds (&quot;1:15.500&quot;), exact to the sample (default: its beginning).</source>
        <translation>Converter cada origem a partir deste momento: segundos (&quot;75.5&quot;) ou minutos e segundos (&quot;1:15.500&quot;), exato até a amostra (padrão: o início).</translation>
    </message>
    <message>
        <source>must be seconds (&quot;75.5&quot;) or minutes and seconds (&quot;1:15.500&quot;)</source>
        <translation>deve ser segundos (&quot;75.5&quot;) ou minutos e segundos (&quot;1:15.500&quot;)</translation>
    </message>
    <message>
        <source>Convert each source up to this time, as --start takes it (default: its end).</source>
        <translation>Converter cada origem até este momento, no formato de --start (padrão: o fim).</translation>
    </message>
    <message>
        <source>must come after --start</source>
        <translation>deve vir depois de --start</translation>
    </message>
    <message>
        <source>Write the outputs into DIR, an existing folder (default: beside each source).</source>
        <translation>Gravar as saídas em DIR, uma pasta existente (padrão: ao lado de cada origem).</translation>
    </message>
    <message>
        <source>must be an existing folder</source>
        <translation>deve ser uma pasta existente</translation>
    </message>
    <message>
        <source>Leave outputs that exist already, and count them as done.</source>
        <translation>Manter as saídas que já existem e contá-las como concluídas.</translation>
    </message>
    <message>
        <source>Files converted at once, 1 to %1 (default: one per processor core).</source>
        <translation>Arquivos convertidos ao mesmo tempo, de 1 a %1 (padrão: um por núcleo de processador).</translation>
    </message>
    <message>
        <source>--%1: WMA at %2 Hz is %3 only</source>
        <translation>--%1: WMA a %2 Hz só aceita %3</translation>
    </message>
    <message>
        <source>--quality: does not apply to %1</source>
        <translation>--quality: não se aplica a %1</translation>
    </message>
    <message>
        <source>--level: does not apply to %1</source>
        <translation>--level: não se aplica a %1</translation>
    </message>
    <message>
        <source>--rate: does not apply to %1 (it encodes at 48000 Hz)</source>
        <translation>--rate: não se aplica a %1 (ele codifica a 48000 Hz)</translation>
    </message>
    <message>
        <source>--bitrate: does not apply to %1</source>
        <translation>--bitrate: não se aplica a %1</translation>
    </message>
    <message>
        <source>--rate %1: %2 takes no %3 bit rate at this rate</source>
        <translation>--rate %1: %2 não aceita nenhuma taxa de bits %3 nesta taxa</translation>
    </message>
    <message>
        <source>--bitrate %1: %2 takes %3</source>
        <translation>--bitrate %1: %2 aceita %3</translation>
    </message>
    <message>
        <source>--bitrate %1: %2 at %3 Hz %4 takes %5</source>
        <translation>--bitrate %1: %2 a %3 Hz %4 aceita %5</translation>
    </message>
    <message>
        <source>the window&apos;s destination folder &quot;%1&quot; does not exist: give --to DIR or --same-folder</source>
        <translation>a pasta de destino da janela &quot;%1&quot; não existe: informe --to DIR ou --same-folder</translation>
    </message>
    <message>
        <source>no files named</source>
        <translation>nenhum arquivo indicado</translation>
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

As opções omitidas assumem os valores salvos por último pela janela (o formato de saída, as
páginas Formato e Destino); --defaults os ignora. O tempo e o tom começam em 100 % e 0.
Com --to-bpm ou --to-key cada arquivo é analisado antes de ser convertido; um arquivo cujo tempo
ou tom não é detectado, ou que precisaria de mais que o intervalo de tempo, é convertido o mais
perto possível, e sua linha informa isso (&quot;convertido -&gt; SAÍDA (observação)&quot;).
Uma saída que já existe é pulada e informada, a menos que --overwrite ou --skip-existing seja
usado; o programa nunca pergunta.

A saída de erro mostra uma linha por arquivo ao terminar (&quot;convertido&quot;, &quot;pulado: existe&quot;,
&quot;falhou: motivo&quot;), e uma linha de progresso quando é um terminal. A saída padrão fica vazia.
Os nomes nessas linhas são escapados como um leitor de TSV espera: tabulação, nova linha, retorno
de carro e barra invertida como \t, \n, \r e \\, um byte que não é UTF-8 como \xE9.

Código de saída: 0 todos os arquivos convertidos ou pulados por --skip-existing; 1 um arquivo
falhou, ou uma saída existente foi pulada sem --skip-existing; 2 um erro de uso; 130 interrompido
(Ctrl-C, SIGTERM ou SIGHUP): as conversões em andamento param, suas saídas parciais são
removidas, as saídas concluídas permanecem.
</translation>
    </message>
    <message>
        <source>Show this help, with every option&apos;s range, and end.</source>
        <translation>Mostrar esta ajuda, com o intervalo de cada opção, e sair.</translation>
    </message>
    <message>
        <source>Audio files or folders.</source>
        <translation>Arquivos ou pastas de áudio.</translation>
    </message>
    <message>
        <source>%1: %2
Try &quot;%1 --convert --help&quot; for the options and their ranges.
</source>
        <translation>%1: %2
Experimente &quot;%1 --convert --help&quot; para ver as opções e seus intervalos.
</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be given together</source>
        <translation>%1 e %2 não podem ser usados juntos</translation>
    </message>
    <message>
        <source>an empty file name was given</source>
        <translation>foi informado um nome de arquivo vazio</translation>
    </message>
    <message>
        <source>One channel.</source>
        <translation>Um canal.</translation>
    </message>
    <message>
        <source>Two channels (the default).</source>
        <translation>Dois canais (padrão).</translation>
    </message>
    <message>
        <source>Write each output beside its source.</source>
        <translation>Gravar cada saída ao lado de sua origem.</translation>
    </message>
    <message>
        <source>Replace outputs that exist already.</source>
        <translation>Substituir as saídas que já existem.</translation>
    </message>
    <message>
        <source>Sample rate in Hz: %1 (default: %2); for flac also &quot;source&quot; (the source&apos;s own rate); not for opus (always 48000 inside).</source>
        <translation>Taxa de amostragem em Hz: %1 (padrão: %2); para flac também &quot;source&quot; (a taxa da própria origem); não para opus (sempre 48000 internamente).</translation>
    </message>
    <message>
        <source>OGG quality, %1 (smallest) to %2 (best) (default: %3).</source>
        <translation>Qualidade OGG, de %1 (menor) a %2 (melhor) (padrão: %3).</translation>
    </message>
    <message>
        <source>Tempo in percent of the source&apos;s, %1 to %2 (default: 100).</source>
        <translation>Tempo em porcentagem do tempo da origem, de %1 a %2 (padrão: 100).</translation>
    </message>
    <message>
        <source>Key shift in semitones, %1 to %2 (default: 0).</source>
        <translation>Transposição em semitons, de %1 a %2 (padrão: 0).</translation>
    </message>
    <message>
        <source>Convert every file to this tempo, %1 to %2 BPM (decimals allowed): each file&apos;s own tempo is detected first; the change is held to %3 to %4 %.</source>
        <translation>Converter cada arquivo para este tempo, de %1 a %2 BPM (decimais permitidos): o tempo de cada arquivo é detectado primeiro; a mudança fica entre %3 e %4 %.</translation>
    </message>
    <message>
        <source>A folder stands for the audio files in its subfolders too, in name order (hidden files and folders left out).</source>
        <translation>Uma pasta representa também os arquivos de áudio das subpastas, em ordem de nome (arquivos e pastas ocultos ficam de fora).</translation>
    </message>
    <message>
        <source>Also convert the files named in FILE, one per line (&quot;-&quot;: standard input), so that GNU Parallel or xargs can hand each machine its share.</source>
        <translation>Converter também os arquivos indicados em FILE, um por linha (&quot;-&quot;: entrada padrão), para que o GNU Parallel ou o xargs possa dar a cada máquina sua parte.</translation>
    </message>
    <message>
        <source>must be a file, or - for standard input</source>
        <translation>deve ser um arquivo, ou - para a entrada padrão</translation>
    </message>
    <message>
        <source>The names of --files-from end with a NUL character instead of a newline (find -print0), so that any name can be given.</source>
        <translation>Os nomes de --files-from terminam com um caractere NUL em vez de uma nova linha (find -print0), para que qualquer nome possa ser informado.</translation>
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
        <translation>Uso: %1 --convert [opções] ARQUIVO...
Converte arquivos de áudio a partir de um terminal ou script, sem janela: a mesma conversão,
os mesmos nomes e tags do “Converter” da janela. Uma pasta indicada representa os arquivos de
áudio suportados que estão diretamente nela (com --recursive, também abaixo dela):
  %2
Uma folha cue (ou uma imagem de CD com sua folha ao lado) representa as faixas da folha, cada
uma nomeada e com tags conforme a folha.
Um arquivo indicado duas vezes (com qualquer grafia, também por links) é convertido uma vez.
Uma origem nunca é sobrescrita: uma saída que ocuparia o seu lugar recebe &quot;-CONVERTED&quot; no nome.
Cada saída é gravada com um nome oculto (&quot;.NOME.zephra-part&quot;) e só recebe o próprio nome quando
está completa, então uma execução interrompida não deixa arquivo cortado que pareça concluído.

</translation>
    </message>
    <message>
        <source>--null: only with --files-from</source>
        <translation>--null: somente com --files-from</translation>
    </message>
    <message>
        <source>--files-from %1: cannot be read: %2</source>
        <translation>--files-from %1: não pode ser lido: %2</translation>
    </message>
    <message>
        <source>Fine pitch in cents (hundredths of a semitone), %1 to %2, added to the key shift (default: 0).</source>
        <translation>Afinação fina em cents (centésimos de semitom), de %1 a %2, somada à mudança de tom (padrão: 0).</translation>
    </message>
    <message>
        <source>Tune every file to A = 440 Hz: each file&apos;s tuning is detected first and its own cents bring it there (with --to-key too).</source>
        <translation>Afinar cada arquivo em Lá = 440 Hz: a afinação de cada arquivo é detectada primeiro e seus próprios cents o levam até lá (também com --to-key).</translation>
    </message>
</context>
<context>
    <name>CueSheet</name>
    <message>
        <source>the cue sheet %1 cannot be read: %2</source>
        <translation>a folha cue %1 não pode ser lida: %2</translation>
    </message>
    <message>
        <source>%1 is too large for a cue sheet</source>
        <translation>%1 é grande demais para uma folha cue</translation>
    </message>
    <message>
        <source>%1 is not a cue sheet libcue can read (no tracks found)</source>
        <translation>%1 não é uma folha cue que o libcue consiga ler (nenhuma faixa encontrada)</translation>
    </message>
    <message>
        <source>the audio file %1 named by %2 is not beside it</source>
        <translation>o arquivo de áudio %1 indicado por %2 não está ao lado dela</translation>
    </message>
    <message>
        <source>track %1 of %2 has no INDEX 01</source>
        <translation>a faixa %1 de %2 não tem INDEX 01</translation>
    </message>
    <message>
        <source>%1 has no audio tracks</source>
        <translation>%1 não tem faixas de áudio</translation>
    </message>
    <message>
        <source>track %1 of %2 starts before track %3 does</source>
        <translation>a faixa %1 de %2 começa antes da faixa %3</translation>
    </message>
</context>
<context>
    <name>DesktopSignals</name>
    <message>
        <source>1 file converted</source>
        <translation>1 arquivo convertido</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n arquivo convertido</numerusform>
            <numerusform>%n arquivos convertidos</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversão concluída</translation>
    </message>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Conversão concluída com falhas</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n com falha</numerusform>
            <numerusform>%n com falha</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n pulado</numerusform>
            <numerusform>%n pulados</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationPage</name>
    <message>
        <source>Step 3: Choose destination folder</source>
        <translation>Passo 3: escolha a pasta de destino</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Pasta de destino</translation>
    </message>
    <message>
        <source>This program will NEVER delete/overwrite original files!</source>
        <translation>Este programa NUNCA apaga/sobrescreve os arquivos originais!</translation>
    </message>
    <message>
        <source>For conversion to same file format (mp3-&gt;mp3 with different tempo for example) please choose &quot;other folder&quot; option for destination,otherwise an &quot;converted&quot; tag will be added to the end of converted filename.</source>
        <translation>Para converter para o mesmo formato (por exemplo, mp3-&gt;mp3 com outro tempo), escolha a opção “Outra pasta” como destino; caso contrário, “converted” será acrescentado ao fim do nome do arquivo convertido.</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemplo: %1</translation>
    </message>
    <message>
        <source>Sa&amp;me as file&apos;s source folder</source>
        <translation>Mesma pasta do arquivo de o&amp;rigem</translation>
    </message>
    <message>
        <source>&amp;Other folder</source>
        <translation>&amp;Outra pasta</translation>
    </message>
    <message>
        <source>Bro&amp;wse</source>
        <translation>Pro&amp;curar</translation>
    </message>
    <message>
        <source>O&amp;verwrite existing files</source>
        <translation>&amp;Sobrescrever arquivos existentes</translation>
    </message>
    <message>
        <source>Output names</source>
        <translation>Nomes de saída</translation>
    </message>
    <message>
        <source>Keep &amp;folder structure</source>
        <translation>Manter &amp;estrutura de pastas</translation>
    </message>
    <message>
        <source>With &quot;Other folder&quot;: each output keeps its source&apos;s folders below the folder the sources have in common.</source>
        <translation>Com &quot;Outra pasta&quot;: cada saída mantém as pastas da sua origem abaixo da pasta comum às origens.</translation>
    </message>
    <message>
        <source>&amp;Name pattern:</source>
        <translation>Modelo de &amp;nome:</translation>
    </message>
    <message>
        <source>{albumartist}/{album}/{track:02} - {title}</source>
        <translation>{albumartist}/{album}/{track:02} - {title}</translation>
    </message>
    <message>
        <source>Empty: each output keeps its source&apos;s name. Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; &quot;/&quot; makes folders.</source>
        <translation>Vazio: cada saída mantém o nome da sua origem. Campos: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; &quot;/&quot; cria pastas.</translation>
    </message>
    <message>
        <source>Name pattern</source>
        <translation>Modelo de nome</translation>
    </message>
    <message>
        <source>Writes each output beside its source</source>
        <translation>Grava cada saída ao lado da sua origem</translation>
    </message>
    <message>
        <source>Writes the outputs to the folder below</source>
        <translation>Grava as saídas na pasta abaixo</translation>
    </message>
    <message>
        <source>The folder the outputs go to with &quot;Other folder&quot;</source>
        <translation>A pasta para onde vão as saídas com &quot;Outra pasta&quot;</translation>
    </message>
    <message>
        <source>Chooses the destination folder</source>
        <translation>Escolhe a pasta de destino</translation>
    </message>
    <message>
        <source>Replaces an output that already exists; unchecked, you are asked for each one</source>
        <translation>Substitui uma saída que já existe; desmarcado, você é perguntado sobre cada uma</translation>
    </message>
</context>
<context>
    <name>DetailsBox</name>
    <message>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Every file with its whole reason</source>
        <translation>Cada arquivo com o motivo completo</translation>
    </message>
    <message>
        <source>&amp;Show Details...</source>
        <translation>&amp;Mostrar detalhes...</translation>
    </message>
    <message>
        <source>Shows or hides every file with its whole reason</source>
        <translation>Mostra ou oculta cada arquivo com o motivo completo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Copies the message and every file&apos;s reason</source>
        <translation>Copia a mensagem e o motivo de cada arquivo</translation>
    </message>
    <message>
        <source>Hide &amp;Details...</source>
        <translation>Ocultar &amp;detalhes...</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>The message; it scrolls when it is taller than the screen</source>
        <translation>A mensagem; ela rola quando é mais alta que a tela</translation>
    </message>
    <message>
        <source>Closes this message</source>
        <translation>Fecha esta mensagem</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>(Error code: %1)</source>
        <translation>(Código de erro: %1)</translation>
    </message>
</context>
<context>
    <name>EngineFailure</name>
    <message>
        <source>engine error %1</source>
        <translation>erro do mecanismo %1</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Supported Audio files (%1)</source>
        <translation>Arquivos de áudio suportados (%1)</translation>
    </message>
    <message>
        <source>Not analysed: %1</source>
        <translation>Não analisado: %1</translation>
    </message>
    <message>
        <source>The file&apos;s tag says %1 BPM</source>
        <translation>A tag do arquivo indica %1 BPM</translation>
    </message>
    <message>
        <source>The file&apos;s tag says %1</source>
        <translation>A tag do arquivo indica %1</translation>
    </message>
    <message>
        <source>The detected figures are what a target tempo or key uses.</source>
        <translation>Um tempo ou tom de destino usa os valores detectados.</translation>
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
        <translation>Cancelar a adição de pastas</translation>
    </message>
    <message>
        <source>Adding folders: looking for audio files...</source>
        <translation>Adicionando pastas: procurando arquivos de áudio...</translation>
    </message>
    <message>
        <source>Adding folders: %1 audio files found</source>
        <translation>Adicionando pastas: %1 arquivos de áudio encontrados</translation>
    </message>
    <message numerus="yes">
        <source>%n audio files added from the folders.</source>
        <translation>
            <numerusform>%n arquivo de áudio adicionado das pastas.</numerusform>
            <numerusform>%n arquivos de áudio adicionados das pastas.</numerusform>
        </translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Adicionar pasta</translation>
    </message>
    <message>
        <source>Cue sheets of CD images (*.cue)</source>
        <translation>Folhas cue de imagens de CD (*.cue)</translation>
    </message>
    <message>
        <source>These cue sheets could not be read:</source>
        <translation>Estas folhas cue não puderam ser lidas:</translation>
    </message>
</context>
<context>
    <name>FilesPage</name>
    <message>
        <source>Step 1: Choose source files</source>
        <translation>Passo 1: escolha os arquivos de origem</translation>
    </message>
    <message>
        <source>Source files</source>
        <translation>Arquivos de origem</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Duração</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Caminho</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tom</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Loudness</translation>
    </message>
    <message>
        <source>Add &amp;folder...</source>
        <translation>Pa&amp;sta...</translation>
    </message>
    <message>
        <source>Adds every audio file in a folder and its subfolders, hidden ones left out.</source>
        <translation>Adiciona cada arquivo de áudio de uma pasta e de suas subpastas, exceto os ocultos.</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Afinação</translation>
    </message>
    <message>
        <source>&amp;Add files...</source>
        <translation>A&amp;dicionar...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Remover</translation>
    </message>
    <message>
        <source>Remo&amp;ve all</source>
        <translation>Remo&amp;ver todos</translation>
    </message>
    <message>
        <source>&amp;Check all</source>
        <translation>Mar&amp;car todos</translation>
    </message>
    <message>
        <source>U&amp;ncheck all</source>
        <translation>D&amp;esmarcar</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>&amp;Inverter</translation>
    </message>
    <message>
        <source>Sho&amp;w path</source>
        <translation>Ver camin&amp;ho</translation>
    </message>
    <message>
        <source>New for&amp;mat:</source>
        <translation>&amp;Novo formato:</translation>
    </message>
    <message>
        <source>C&amp;onvert</source>
        <translation>C&amp;onverter</translation>
    </message>
    <message>
        <source>The files to convert with their length, tempo, key, loudness and tuning; the checked ones are converted</source>
        <translation>Os arquivos a converter com duração, tempo, tom, loudness e afinação; os marcados são convertidos</translation>
    </message>
    <message>
        <source>Chooses audio files to add to the list</source>
        <translation>Escolhe arquivos de áudio para adicionar à lista</translation>
    </message>
    <message>
        <source>Takes the selected file off the list</source>
        <translation>Tira o arquivo selecionado da lista</translation>
    </message>
    <message>
        <source>Empties the list</source>
        <translation>Esvazia a lista</translation>
    </message>
    <message>
        <source>Checks every file in the list</source>
        <translation>Marca cada arquivo da lista</translation>
    </message>
    <message>
        <source>Unchecks every file in the list</source>
        <translation>Desmarca cada arquivo da lista</translation>
    </message>
    <message>
        <source>Checks the unchecked files and unchecks the others</source>
        <translation>Marca os arquivos desmarcados e desmarca os outros</translation>
    </message>
    <message>
        <source>Shows each file&apos;s folder in the list</source>
        <translation>Mostra a pasta de cada arquivo na lista</translation>
    </message>
    <message>
        <source>The format the checked files are converted to</source>
        <translation>O formato para o qual os arquivos marcados são convertidos</translation>
    </message>
    <message>
        <source>Converts every checked file</source>
        <translation>Converte cada arquivo marcado</translation>
    </message>
</context>
<context>
    <name>FormatPage</name>
    <message>
        <source>Keep as is</source>
        <translation>Manter como está</translation>
    </message>
    <message>
        <source>Normalise to −%1 LUFS</source>
        <translation>Normalizar para −%1 LUFS</translation>
    </message>
    <message>
        <source>Step 2: Set new format parameters</source>
        <translation>Passo 2: defina os parâmetros do novo formato</translation>
    </message>
    <message>
        <source>Wav settings</source>
        <translation>Configurações Wav</translation>
    </message>
    <message>
        <source>Sample rate:</source>
        <translation>Taxa de amostragem:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Canais:</translation>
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
        <translation>Configurações Mp3</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Taxa de bits:</translation>
    </message>
    <message>
        <source>Wma settings</source>
        <translation>Configurações Wma</translation>
    </message>
    <message>
        <source>Ogg settings</source>
        <translation>Configurações Ogg</translation>
    </message>
    <message>
        <source>Specify quality, between -1 (very low) and 10 (very high) instead of specifying a particular bitrate. The default quality level is 3.</source>
        <translation>Informe uma qualidade entre -1 (muito baixa) e 10 (muito alta) em vez de uma taxa de bits específica. A qualidade padrão é 3.</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Alta qualidade</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rápido</translation>
    </message>
    <message>
        <source>High quality sounds cleaner; Fast converts sooner.</source>
        <translation>Alta qualidade soa mais limpo; Rápido termina antes.</translation>
    </message>
    <message>
        <source>Flac settings</source>
        <translation>Configurações Flac</translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation>Compressão:</translation>
    </message>
    <message>
        <source>Bit depth:</source>
        <translation>Profundidade:</translation>
    </message>
    <message>
        <source>16/24-bit: 24-bit when the source has more than 16 bits, else 16-bit</source>
        <translation>16/24 bits: 24 bits quando a origem tem mais de 16 bits, senão 16 bits</translation>
    </message>
    <message>
        <source>Opus settings</source>
        <translation>Configurações Opus</translation>
    </message>
    <message>
        <source>Brings every output to the same loudness (EBU R128), its true peak at most -1 dBTP.</source>
        <translation>Leva cada saída ao mesmo loudness (EBU R128), com true peak de no máximo -1 dBTP.</translation>
    </message>
    <message>
        <source>Writes ReplayGain 2.0 track gain and peak to every output, and the album&apos;s when all outputs go to one folder.</source>
        <translation>Grava o ganho e o pico ReplayGain 2.0 da faixa em cada saída, e os do álbum quando todas as saídas vão para uma mesma pasta.</translation>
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
        <translation>(nenhuma)</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Predefinição</translation>
    </message>
    <message>
        <source>Sets the output format and this page&apos;s settings to a saved set.</source>
        <translation>Ajusta o formato de saída e as configurações desta página para um conjunto salvo.</translation>
    </message>
    <message>
        <source>Keeps the output format and this page&apos;s settings under a name.</source>
        <translation>Guarda o formato de saída e as configurações desta página com um nome.</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Renomear...</translation>
    </message>
    <message>
        <source>Gives the chosen preset another name.</source>
        <translation>Dá outro nome à predefinição escolhida.</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Excluir</translation>
    </message>
    <message>
        <source>Deletes the chosen preset.</source>
        <translation>Exclui a predefinição escolhida.</translation>
    </message>
    <message>
        <source>R&amp;eset all</source>
        <translation>Redefinir t&amp;udo</translation>
    </message>
    <message>
        <source>Tempo and ke&amp;y:</source>
        <translation>Tempo e t&amp;om:</translation>
    </message>
    <message>
        <source>Loud&amp;ness:</source>
        <translation>Lou&amp;dness:</translation>
    </message>
    <message>
        <source>Replay&amp;Gain</source>
        <translation>Repla&amp;yGain</translation>
    </message>
    <message>
        <source>Sample rate of the %1 files</source>
        <translation>Taxa de amostragem dos arquivos %1</translation>
    </message>
    <message>
        <source>Writes the %1 files in stereo</source>
        <translation>Grava os arquivos %1 em estéreo</translation>
    </message>
    <message>
        <source>Writes the %1 files in mono</source>
        <translation>Grava os arquivos %1 em mono</translation>
    </message>
    <message>
        <source>Bit rate of the %1 files</source>
        <translation>Taxa de bits dos arquivos %1</translation>
    </message>
    <message>
        <source>Ogg quality</source>
        <translation>Qualidade Ogg</translation>
    </message>
    <message>
        <source>Compression level of the Flac files: higher is smaller and slower, always lossless</source>
        <translation>Nível de compressão dos arquivos Flac: mais alto é menor e mais lento, sempre sem perdas</translation>
    </message>
    <message>
        <source>Preset:</source>
        <translation>Predefinição:</translation>
    </message>
    <message>
        <source>Sa&amp;ve preset...</source>
        <translation>&amp;Salvar...</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Warning!</source>
        <translation>Atenção!</translation>
    </message>
    <message>
        <source>Unable to view help (*.qch). Update the Qt help system: install the &quot;libqt6help6&quot; and &quot;libqt6sql6-sqlite&quot; packages.</source>
        <translation>Não é possível exibir a ajuda (*.qch). Atualize o sistema de ajuda do Qt: instale os pacotes &quot;libqt6help6&quot; e &quot;libqt6sql6-sqlite&quot;.</translation>
    </message>
</context>
<context>
    <name>KeyShift</name>
    <message>
        <source>-12 (Octave down)</source>
        <translation>-12 (oitava abaixo)</translation>
    </message>
    <message>
        <source>+12 (Octave up)</source>
        <translation>+12 (oitava acima)</translation>
    </message>
    <message>
        <source>Original Key</source>
        <translation>Tom original</translation>
    </message>
    <message>
        <source>%1%2 semitone</source>
        <translation>%1%2 semitom</translation>
    </message>
    <message>
        <source>%1%2 semitones</source>
        <translation>%1%2 semitons</translation>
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
        <translation>Lá = %1 Hz</translation>
    </message>
    <message>
        <source>A = %1 Hz, %2 cents flat of A440</source>
        <translation>Lá = %1 Hz, %2 cents abaixo de Lá 440</translation>
    </message>
    <message>
        <source>A = %1 Hz, %2 cents sharp of A440</source>
        <translation>Lá = %1 Hz, %2 cents acima de Lá 440</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>&amp;1. Files   </source>
        <translation>&amp;1. Arquivos   </translation>
    </message>
    <message>
        <source>&amp;2. New Format Settings</source>
        <translation>&amp;2. Configurações do novo formato</translation>
    </message>
    <message>
        <source>&amp;3. Destination</source>
        <translation>&amp;3. Destino</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Etapas</translation>
    </message>
    <message>
        <source>The three steps of a conversion: files, format, destination</source>
        <translation>As três etapas de uma conversão: arquivos, formato, destino</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>Abo&amp;ut</source>
        <translation>So&amp;bre</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>{%1} is not a field; use title, artist, album, albumartist, genre, date, year, composer, track, disc or name</source>
        <translation>{%1} não é um campo; use title, artist, album, albumartist, genre, date, year, composer, track, disc ou name</translation>
    </message>
    <message>
        <source>the pattern is empty</source>
        <translation>o padrão está vazio</translation>
    </message>
    <message>
        <source>the pattern names a path below the destination; it cannot start with &quot;/&quot;</source>
        <translation>o padrão indica um caminho abaixo do destino; não pode começar com &quot;/&quot;</translation>
    </message>
</context>
<context>
    <name>PlayerController</name>
    <message>
        <source>Cannot play</source>
        <translation>Não é possível tocar</translation>
    </message>
    <message>
        <source>Tempo %1%</source>
        <translation>Tempo %1%</translation>
    </message>
    <message>
        <source>Key 0</source>
        <translation>Tom 0</translation>
    </message>
    <message>
        <source>Key %1%2</source>
        <translation>Tom %1%2</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tom</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>Não é possível tocar %1: %2</translation>
    </message>
    <message>
        <source>No sound device</source>
        <translation>Nenhum dispositivo de som</translation>
    </message>
    <message>
        <source>Opening the sound device...</source>
        <translation>Abrindo o dispositivo de som...</translation>
    </message>
    <message>
        <source>Loop %1 - %2</source>
        <translation>Loop %1 - %2</translation>
    </message>
    <message>
        <source>No tuning known</source>
        <translation>Afinação desconhecida</translation>
    </message>
    <message>
        <source>No beats found in this file</source>
        <translation>Nenhuma batida encontrada neste arquivo</translation>
    </message>
    <message>
        <source>Loop snapped to bars</source>
        <translation>Loop ajustado aos compassos</translation>
    </message>
    <message>
        <source>Loop snapped to beats</source>
        <translation>Loop ajustado às batidas</translation>
    </message>
    <message>
        <source>Set A and B first</source>
        <translation>Defina A e B primeiro</translation>
    </message>
</context>
<context>
    <name>PlayerStrip</name>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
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
        <translation>Tom</translation>
    </message>
    <message>
        <source>Tempo 100%</source>
        <translation>Tempo 100%</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Convert every file to this tempo: each gets its own tempo from its detected BPM</source>
        <translation>Converter cada arquivo para este tempo: cada um recebe o próprio tempo a partir do BPM detectado</translation>
    </message>
    <message>
        <source>Target BPM</source>
        <translation>BPM de destino</translation>
    </message>
    <message>
        <source>Convert every file to this key: each moves by its own semitones from its detected key</source>
        <translation>Converter cada arquivo para este tom: cada um é transposto em seus próprios semitons a partir do tom detectado</translation>
    </message>
    <message>
        <source>Target key</source>
        <translation>Tom de destino</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Set loop start</source>
        <translation>Definir o início do loop</translation>
    </message>
    <message>
        <source>Set the loop&apos;s start (A) at the play position  [</source>
        <translation>Definir o início do loop (A) na posição de reprodução  [</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Set loop end</source>
        <translation>Definir o fim do loop</translation>
    </message>
    <message>
        <source>Set the loop&apos;s end (B) at the play position  ]</source>
        <translation>Definir o fim do loop (B) na posição de reprodução  ]</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Repeat from B back to A while playing  L</source>
        <translation>Repetir de B de volta para A durante a reprodução  L</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>P&amp;ausar</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Toc&amp;ar</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Parar</translation>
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
        <translation>Afinação fina em cents (centésimos de semitom), somada ao tom, para audição e conversão</translation>
    </message>
    <message>
        <source>&amp;Tune to A440</source>
        <translation>A&amp;finar em 440</translation>
    </message>
    <message>
        <source>Tune to A440</source>
        <translation>Afinar em Lá 440</translation>
    </message>
    <message>
        <source>Set the cents that bring the selected file&apos;s detected tuning to A = 440 Hz</source>
        <translation>Define os cents que levam a afinação detectada do arquivo selecionado a Lá = 440 Hz</translation>
    </message>
    <message>
        <source>to &amp;BPM</source>
        <translation>→ BP&amp;M</translation>
    </message>
    <message>
        <source>to &amp;key</source>
        <translation>→ &amp;tom</translation>
    </message>
    <message>
        <source>to A&amp;440</source>
        <translation>→ &amp;440</translation>
    </message>
    <message>
        <source>Convert every file tuned to A = 440 Hz: each gets its own cents from its detected tuning</source>
        <translation>Converter cada arquivo afinado em Lá = 440 Hz: cada um recebe seus próprios cents pela afinação detectada</translation>
    </message>
    <message>
        <source>Plays the selected file, or pauses it  Space</source>
        <translation>Toca o arquivo selecionado ou o pausa  Espaço</translation>
    </message>
    <message>
        <source>Stops playing</source>
        <translation>Para a reprodução</translation>
    </message>
    <message>
        <source>Where the file plays; Left and Right move 5 seconds</source>
        <translation>Onde o arquivo toca; Esquerda e Direita movem 5 segundos</translation>
    </message>
    <message>
        <source>Volume of the preview</source>
        <translation>Volume da audição</translation>
    </message>
    <message>
        <source>Key change, for preview and conversion</source>
        <translation>Mudança de tom, para audição e conversão</translation>
    </message>
    <message>
        <source>Tempo, for preview and conversion  + -</source>
        <translation>Tempo, para audição e conversão  + -</translation>
    </message>
    <message>
        <source>The tempo &quot;to BPM&quot; converts every file to</source>
        <translation>O tempo para o qual &quot;→ BPM&quot; converte cada arquivo</translation>
    </message>
    <message>
        <source>The key &quot;to key&quot; converts every file to</source>
        <translation>O tom para o qual &quot;→ tom&quot; converte cada arquivo</translation>
    </message>
    <message>
        <source>Snap</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>Snap to beats</source>
        <translation>Ajustar às batidas</translation>
    </message>
    <message>
        <source>Move A and B to the nearest beats; with Shift or Ctrl held, to the nearest bar starts</source>
        <translation>Mover A e B para as batidas mais próximas; com Shift ou Ctrl pressionado, para os inícios de compasso mais próximos</translation>
    </message>
    <message>
        <source>Trainer</source>
        <translation>Rampa</translation>
    </message>
    <message>
        <source>Tempo trainer</source>
        <translation>Treinador de andamento</translation>
    </message>
    <message>
        <source>While the loop plays, raise the tempo step by step; Stop returns to the starting tempo</source>
        <translation>Enquanto o loop toca, aumentar o andamento passo a passo; Parar volta ao andamento inicial</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Trainer's starting tempo</source>
        <translation>Andamento inicial do treinador</translation>
    </message>
    <message>
        <source>The tempo the trainer starts from, in percent</source>
        <translation>O andamento com que o treinador começa, em porcentagem</translation>
    </message>
    <message>
        <source>to </source>
        <translation>até </translation>
    </message>
    <message>
        <source>Trainer's final tempo</source>
        <translation>Andamento final do treinador</translation>
    </message>
    <message>
        <source>The tempo the trainer stops rising at, in percent</source>
        <translation>O andamento em que o treinador para de subir, em porcentagem</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Trainer's step</source>
        <translation>Passo do treinador</translation>
    </message>
    <message>
        <source>How much the tempo rises at each step, in percent</source>
        <translation>Quanto o andamento sobe a cada passo, em porcentagem</translation>
    </message>
    <message>
        <source>every </source>
        <translation>a cada </translation>
    </message>
    <message>
        <source>Passes per step</source>
        <translation>Passagens por passo</translation>
    </message>
    <message>
        <source>How many passes of the loop are played before each step</source>
        <translation>Quantas passagens do loop são tocadas antes de cada passo</translation>
    </message>
    <message>
        <source>Convert loop</source>
        <translation>Converter loop</translation>
    </message>
    <message>
        <source>Convert only the loop from A to B, at this tempo, key and cents, to the chosen format and destination</source>
        <translation>Converter só o loop de A a B, com este andamento, tom e cents, para o formato e o destino escolhidos</translation>
    </message>
</context>
<context>
    <name>PresetController</name>
    <message>
        <source>Comes with the program</source>
        <translation>Incluída no programa</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program and cannot be renamed; save it under another name.</source>
        <translation>&quot;%1&quot; vem com o programa e não pode ser renomeada; salve-a com outro nome.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program and cannot be deleted.</source>
        <translation>&quot;%1&quot; vem com o programa e não pode ser excluída.</translation>
    </message>
    <message>
        <source>Gives the chosen preset another name.</source>
        <translation>Dá outro nome à predefinição escolhida.</translation>
    </message>
    <message>
        <source>Deletes the chosen preset.</source>
        <translation>Exclui a predefinição escolhida.</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Salvar predefinição</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Nome da predefinição:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; comes with the program. Save your settings in its place? Deleting your preset later brings the program&apos;s back.</source>
        <translation>&quot;%1&quot; vem com o programa. Salvar suas configurações no lugar dela? Excluir sua predefinição depois traz de volta a do programa.</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Replace it?</source>
        <translation>Já existe uma predefinição chamada &quot;%1&quot;. Substituí-la?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
    </message>
    <message>
        <source>Rename preset</source>
        <translation>Renomear predefinição</translation>
    </message>
    <message>
        <source>New name of the preset:</source>
        <translation>Novo nome da predefinição:</translation>
    </message>
    <message>
        <source>Delete preset</source>
        <translation>Excluir predefinição</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <translation>Excluir a predefinição &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Error initializing audio!</source>
        <translation>Erro ao iniciar o áudio!</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Destination file already exists:</source>
        <translation>O arquivo de destino já existe:</translation>
    </message>
    <message>
        <source>Do you want to overwrite it?</source>
        <translation>Deseja sobrescrevê-lo?</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Sim</translation>
    </message>
    <message>
        <source>Overwrite &amp;all</source>
        <translation>Sim a &amp;todos</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Não</translation>
    </message>
    <message>
        <source>S&amp;kip all</source>
        <translation>Não a to&amp;dos</translation>
    </message>
    <message>
        <source>Replaces the existing file</source>
        <translation>Substitui o arquivo existente</translation>
    </message>
    <message>
        <source>Replaces every existing file of this conversion</source>
        <translation>Substitui cada arquivo existente desta conversão</translation>
    </message>
    <message>
        <source>Keeps the existing file and leaves its source out</source>
        <translation>Mantém o arquivo existente e deixa sua origem de fora</translation>
    </message>
    <message>
        <source>Keeps every existing file of this conversion</source>
        <translation>Mantém cada arquivo existente desta conversão</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
    </message>
    <message>
        <source>Converting 1/12</source>
        <translation>Convertendo 1/12</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Origem:</translation>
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
        <translation>&amp;Apagar novos ao cancelar</translation>
    </message>
    <message>
        <source>Stops the conversion  Esc</source>
        <translation>Para a conversão  Esc</translation>
    </message>
    <message>
        <source>On Cancel, removes the files this conversion wrote</source>
        <translation>Ao cancelar, apaga os arquivos que esta conversão gravou</translation>
    </message>
    <message>
        <source>Progress of the file</source>
        <translation>Progresso do arquivo</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Mp3 encoding by LAME</source>
        <translation>Codificação Mp3 por LAME</translation>
    </message>
    <message>
        <source>Ogg encoding by Vorbis</source>
        <translation>Codificação Ogg por Vorbis</translation>
    </message>
    <message>
        <source>Licence: GPL-3.0-or-later</source>
        <translation>Licença: GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Idioma: %1</translation>
    </message>
    <message>
        <source>Help pages: English for now</source>
        <translation>Páginas de ajuda: em inglês por enquanto</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fechar</translation>
    </message>
    <message>
        <source>Closes this box</source>
        <translation>Fecha esta janela</translation>
    </message>
</context>
<context>
    <name>TargetSettings</name>
    <message>
        <source>As source</source>
        <translation>Como a origem</translation>
    </message>
    <message>
        <source>%1 (fastest)</source>
        <translation>%1 (mais rápido)</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (padrão)</translation>
    </message>
    <message>
        <source>%1 (smallest)</source>
        <translation>%1 (menor)</translation>
    </message>
</context>
<context>
    <name>TempoKeyPlan</name>
    <message>
        <source>no tempo detected, converted at 100 %</source>
        <translation>nenhum tempo detectado, convertido a 100 %</translation>
    </message>
    <message>
        <source>%1 BPM is too far from %2 BPM, converted at %3 (%4 BPM)</source>
        <translation>%1 BPM está longe demais de %2 BPM, convertido a %3 (%4 BPM)</translation>
    </message>
    <message>
        <source>no key detected, key kept</source>
        <translation>nenhum tom detectado, tom mantido</translation>
    </message>
</context>
<context>
    <name>convertoptions</name>
    <message>
        <source>Start from the preset NAME (one the window saved, or one that comes with the program: %1); the options given change it.</source>
        <translation>Partir da predefinição NAME (uma salva pela janela ou uma que vem com o programa: %1); as opções informadas a alteram.</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <translation>deve ser um de %1</translation>
    </message>
    <message>
        <source>With --to: each output keeps its source&apos;s folders below the folder named (or, for a file named, below the working folder), the folders made as needed.</source>
        <translation>Com --to: cada saída mantém as pastas da origem abaixo da pasta indicada (ou, para um arquivo indicado, abaixo da pasta de trabalho); as pastas são criadas conforme necessário.</translation>
    </message>
    <message>
        <source>Name each output from its tags, as &quot;{albumartist}/{album}/{track:02} - {title}&quot; (&quot;/&quot; makes folders). Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; an empty {albumartist} is {artist}, an empty {title} the source&apos;s name.</source>
        <translation>Nomear cada saída a partir das tags, como &quot;{albumartist}/{album}/{track:02} - {title}&quot; (&quot;/&quot; cria pastas). Campos: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; um {albumartist} vazio é {artist}, um {title} vazio é o nome da origem.</translation>
    </message>
</context>
</TS>

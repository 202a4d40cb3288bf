// Essentia's tempo and key extractors (the WebAssembly build from npm, essentia.js) on each
// file, for bench/analysis: name, bpm ("-" when Essentia gives none), key ("A minor").
//   node essentia_peer.js NODE_MODULES_DIR FILE...
// Audio reaches Essentia as 44.1 kHz mono float, decoded by sox.
'use strict';
const path = require('path');
const { spawnSync } = require('child_process');
const modules = process.argv[2];
const { Essentia, EssentiaWASM } = require(path.join(modules, 'essentia.js'));
const essentia = new Essentia(EssentiaWASM);

for (const file of process.argv.slice(3)) {
  const name = path.basename(file).replace(/\.[^.]*$/, '');
  const sox = spawnSync('sox', [file, '-t', 'raw', '-r', '44100', '-e', 'float', '-b', '32', '-c', '1', '-'],
                        { maxBuffer: 1 << 30 });
  if (sox.status !== 0) {
    process.stdout.write(`${name}\t-\t-\n`);
    continue;
  }
  const buf = sox.stdout;
  const samples = new Float32Array(buf.buffer, buf.byteOffset, Math.floor(buf.length / 4));
  const signal = essentia.arrayToVector(samples);
  let bpm = '-', key = '-';
  try {
    const r = essentia.RhythmExtractor2013(signal);
    if (r.bpm > 0) bpm = r.bpm.toFixed(2);
  } catch (e) { /* no tempo */ }
  try {
    const k = essentia.KeyExtractor(signal);
    key = `${k.key} ${k.scale}`;
  } catch (e) { /* no key */ }
  signal.delete();
  process.stdout.write(`${name}\t${bpm}\t${key}\n`);
}

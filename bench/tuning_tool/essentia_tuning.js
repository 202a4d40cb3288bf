// Essentia's tuning frequency (essentia.js, the WebAssembly build from npm, run with node) on
// each file, for bench/tuning: name, A4 in Hz ("-" when Essentia gives none).
//   node essentia_tuning.js NODE_MODULES_DIR FILE...
// TuningFrequencyExtractor accumulates its histogram over the frames: its last frame's figure
// is the whole file's. Audio reaches Essentia as 44.1 kHz mono float, decoded by sox.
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
    process.stdout.write(`${name}\t-\n`);
    continue;
  }
  const buf = sox.stdout;
  const samples = new Float32Array(buf.buffer, buf.byteOffset, Math.floor(buf.length / 4));
  const signal = essentia.arrayToVector(samples);
  let hz = '-';
  try {
    const r = essentia.TuningFrequencyExtractor(signal, 4096, 2048);
    const all = essentia.vectorToArray(r.tuningFrequency);
    if (all.length > 0 && all[all.length - 1] > 0) hz = all[all.length - 1].toFixed(3);
  } catch (e) { /* no tuning */ }
  signal.delete();
  process.stdout.write(`${name}\t${hz}\n`);
}

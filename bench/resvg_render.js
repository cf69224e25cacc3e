// Renders an SVG file to PNG with @resvg/resvg-js at a given pixel width and
// prints the time of parsing, rendering and encoding alone (reading the file
// and writing the PNG are left out), in the form export_bench prints:
//
//   node resvg_render.js IN.svg OUT.png WIDTH
//   -> render_ms=.. width=.. height=..
//
// The package is found through NODE_PATH (bench/run installs it under
// build-bench/node). The background is opaque white, as the program's export
// gives it, and no system fonts are loaded: the drawings hold no text.
'use strict';

const fs = require('fs');

function main(argv) {
  if (argv.length !== 3 || !(Number(argv[2]) > 0)) {
    process.stderr.write('usage: node resvg_render.js IN.svg OUT.png WIDTH\n');
    return 2;
  }
  const [input, output, widthText] = argv;
  const { Resvg } = require('@resvg/resvg-js');
  const svg = fs.readFileSync(input);
  const options = {
    fitTo: { mode: 'width', value: Math.round(Number(widthText)) },
    background: 'white',
    font: { loadSystemFonts: false },
  };

  const start = process.hrtime.bigint();
  const resvg = new Resvg(svg, options);
  const image = resvg.render();
  const png = image.asPng();
  const end = process.hrtime.bigint();

  fs.writeFileSync(output, png);
  const ms = Number(end - start) / 1e6;
  process.stdout.write(`render_ms=${ms.toFixed(3)} width=${image.width} height=${image.height}\n`);
  return 0;
}

process.exitCode = main(process.argv.slice(2));

// The solar eclipses of 1960-2059 seen from Paris (48.8566 N, 2.3522 E,
// height 0) by Astronomy Engine (SearchLocalSolarEclipse and
// NextLocalSolarEclipse), written as C initialisers:
//   {first contact, peak, last contact (TT Julian days), kind (0 partial, 1 annular, 2 total)}
// Run: NODE_PATH=bench/node_modules node tests/tablegenerator/output/reference/make_paris_local_eclipses.js \
//        > tests/tablegenerator/output/reference/paris_local_eclipses.inc
'use strict';
const Astronomy = require('astronomy-engine');

const kinds = { partial: 0, annular: 1, total: 2 };
const paris = new Astronomy.Observer(48.8566, 2.3522, 0);
const end = new Astronomy.AstroTime(new Date(Date.UTC(2060, 0, 1)));
const jd = (event) => (event.time.tt + 2451545.0).toFixed(9);
const lines = [
    '// NODE_PATH=bench/node_modules node tests/tablegenerator/output/reference/make_paris_local_eclipses.js (npm astronomy-engine 2.1.19, node)',
    '// Astronomy Engine SearchLocalSolarEclipse at Paris: {first contact, peak, last contact (TT JD), kind}.',
];
for (let e = Astronomy.SearchLocalSolarEclipse(new Date(Date.UTC(1960, 0, 1)), paris); e.peak.time.ut < end.ut;
     e = Astronomy.NextLocalSolarEclipse(e.peak.time, paris))
    lines.push(`{${jd(e.partial_begin)}, ${jd(e.peak)}, ${jd(e.partial_end)}, ${kinds[e.kind]}},`);
console.log(lines.join('\n'));

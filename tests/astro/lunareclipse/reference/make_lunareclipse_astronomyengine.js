// The lunar eclipses of 1960-2059 by Astronomy Engine (SearchLunarEclipse and
// NextLunarEclipse), written as C initialisers:
//   {greatest TT Julian day, kind (1 penumbral, 2 partial, 3 total),
//    penumbral, partial and total semi-durations in minutes (0 when absent)}
// Run: NODE_PATH=bench/node_modules node tests/astro/lunareclipse/reference/make_lunareclipse_astronomyengine.js
const Astronomy = require('astronomy-engine');

const kinds = { penumbral: 1, partial: 2, total: 3 };
const end = Astronomy.MakeTime(new Date(Date.UTC(2060, 0, 1)));
let e = Astronomy.SearchLunarEclipse(new Date(Date.UTC(1960, 0, 1)));
const lines = [
    '// NODE_PATH=bench/node_modules node tests/astro/lunareclipse/reference/make_lunareclipse_astronomyengine.js (npm astronomy-engine 2.1.19, node)',
    '// Astronomy Engine SearchLunarEclipse: {greatest TT JD, kind, penumbral, partial, total semi-durations (min)}.',
];
while (e.peak.ut < end.ut) {
    const jd = e.peak.tt + 2451545.0;
    lines.push(`{${jd.toFixed(9)}, ${kinds[e.kind]}, ${e.sd_penum.toFixed(6)}, ${e.sd_partial.toFixed(6)}, ${e.sd_total.toFixed(6)}},`);
    e = Astronomy.NextLunarEclipse(e.peak);
}
console.log(lines.join('\n'));

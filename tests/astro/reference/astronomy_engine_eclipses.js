// The eclipses of the years FIRST to LAST by Astronomy Engine (npm
// astronomy-engine 2.1.19, bench/package.json), run by the tests at test time
// (tests/support/astronomyengine.h); one eclipse a line, numbers separated by
// spaces, Julian days in TT:
//   solar  peak, kind (0 partial, 1 annular, 2 total, 3 hybrid)
//          (SearchGlobalSolarEclipse, NextGlobalSolarEclipse)
//   lunar  peak, kind (1 penumbral, 2 partial, 3 total), penumbral, partial
//          and total semi-durations (minutes, 0 when absent)
//          (SearchLunarEclipse, NextLunarEclipse)
//   paris  first contact, peak, last contact, kind (0 partial, 1 annular,
//          2 total) seen from Paris (48.8566 N, 2.3522 E, height 0)
//          (SearchLocalSolarEclipse, NextLocalSolarEclipse)
// The years run from January 1 00:00 UTC of FIRST to that of LAST + 1.
// Run: NODE_PATH=bench/node_modules node tests/astro/reference/astronomy_engine_eclipses.js solar|lunar|paris FIRST LAST
'use strict';
const Astronomy = require('astronomy-engine');

const [what, first, last] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
if (!Number.isInteger(first) || !Number.isInteger(last)) {
    console.error('usage: astronomy_engine_eclipses.js solar|lunar|paris FIRST LAST');
    process.exit(2);
}
const begin = new Date(Date.UTC(first, 0, 1));
const end = new Astronomy.AstroTime(new Date(Date.UTC(last + 1, 0, 1)));
const jd = (time) => (time.tt + 2451545.0).toFixed(9);
const lines = [];
if (what === 'solar') {
    const kinds = { partial: 0, annular: 1, total: 2, hybrid: 3 };
    for (let e = Astronomy.SearchGlobalSolarEclipse(begin); e.peak.ut < end.ut; e = Astronomy.NextGlobalSolarEclipse(e.peak))
        lines.push(`${jd(e.peak)} ${kinds[e.kind]}`);
} else if (what === 'lunar') {
    const kinds = { penumbral: 1, partial: 2, total: 3 };
    for (let e = Astronomy.SearchLunarEclipse(begin); e.peak.ut < end.ut; e = Astronomy.NextLunarEclipse(e.peak))
        lines.push(`${jd(e.peak)} ${kinds[e.kind]} ${e.sd_penum.toFixed(6)} ${e.sd_partial.toFixed(6)} ${e.sd_total.toFixed(6)}`);
} else if (what === 'paris') {
    const kinds = { partial: 0, annular: 1, total: 2 };
    const paris = new Astronomy.Observer(48.8566, 2.3522, 0);
    for (let e = Astronomy.SearchLocalSolarEclipse(begin, paris); e.peak.time.ut < end.ut;
         e = Astronomy.NextLocalSolarEclipse(e.peak.time, paris))
        lines.push(`${jd(e.partial_begin.time)} ${jd(e.peak.time)} ${jd(e.partial_end.time)} ${kinds[e.kind]}`);
} else {
    console.error(`unknown search '${what}': solar, lunar or paris`);
    process.exit(2);
}
console.log(lines.join('\n'));

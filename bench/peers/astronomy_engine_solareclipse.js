// Speed peer of bench_solareclipse: Astronomy Engine (npm astronomy-engine,
// bench/package.json) finds the Earth-wide solar eclipses of a span of years
// (SearchGlobalSolarEclipse, NextGlobalSolarEclipse) and prints
// "<count> <seconds>", the seconds of the search alone, then the dates of the
// eclipses' peaks, one Julian day (TT) a line.
//   node bench/peers/astronomy_engine_solareclipse.js solareclipses FIRST_YEAR LAST_YEAR
'use strict';
const Astronomy = require('astronomy-engine');

const [what, first, last] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
if (what !== 'solareclipses') {
    console.error(`unknown search ${what}`);
    process.exit(2);
}
const end = new Astronomy.AstroTime(new Date(Date.UTC(last + 1, 0, 1)));
const start = process.hrtime.bigint();
let count = 0;
const dates = [];
for (let e = Astronomy.SearchGlobalSolarEclipse(new Date(Date.UTC(first, 0, 1))); e.peak.ut < end.ut;
     e = Astronomy.NextGlobalSolarEclipse(e.peak)) {
    ++count;
    dates.push(2451545.0 + e.peak.tt);
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${count} ${seconds}`);
for (const date of dates)
    console.log(date.toFixed(8));

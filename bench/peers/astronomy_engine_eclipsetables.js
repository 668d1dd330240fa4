// Speed peer of bench_eclipsetables: Astronomy Engine (npm astronomy-engine,
// bench/package.json) finds, over the years FIRST to LAST, the global solar
// eclipses ("solar"), the solar eclipses seen from Paris (48.8566 N, 2.3522 E,
// height 0: "paris") or the lunar eclipses ("lunar"), and prints
// "<count> <seconds>", the seconds of the searches alone, then the dates of
// the eclipses' peaks (at Paris: the local maximum), one Julian day (TT) a line.
//   node bench/peers/astronomy_engine_eclipsetables.js solar|paris|lunar FIRST LAST
'use strict';
const Astronomy = require('astronomy-engine');

const [what, first, last] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const begin = new Date(Date.UTC(first, 0, 1));
const end = new Astronomy.AstroTime(new Date(Date.UTC(last + 1, 0, 1)));
const start = process.hrtime.bigint();
let count = 0;
const dates = [];
if (what === 'solar') {
    for (let e = Astronomy.SearchGlobalSolarEclipse(begin); e.peak.ut < end.ut;
         e = Astronomy.NextGlobalSolarEclipse(e.peak)) {
        ++count;
        dates.push(2451545.0 + e.peak.tt);
    }
} else if (what === 'paris') {
    const paris = new Astronomy.Observer(48.8566, 2.3522, 0);
    for (let e = Astronomy.SearchLocalSolarEclipse(begin, paris); e.peak.time.ut < end.ut;
         e = Astronomy.NextLocalSolarEclipse(e.peak.time, paris)) {
        ++count;
        dates.push(2451545.0 + e.peak.time.tt);
    }
} else if (what === 'lunar') {
    for (let e = Astronomy.SearchLunarEclipse(begin); e.peak.ut < end.ut; e = Astronomy.NextLunarEclipse(e.peak)) {
        ++count;
        dates.push(2451545.0 + e.peak.tt);
    }
} else {
    console.error(`unknown search '${what}'`);
    process.exit(2);
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${count} ${seconds}`);
for (const date of dates)
    console.log(date.toFixed(8));

// Speed peer of bench_riseset: Astronomy Engine (npm astronomy-engine, bench/
// package.json) finds the Sun's risings and settings (SearchRiseSet) or its
// six twilight crossings (SearchAltitude at -6, -12 and -18 degrees) of one
// year at a place and prints "<count> <seconds>", the seconds of the search
// alone, then the events' dates, one Julian day (TT) a line.
// With FIRST_DAY and LAST_DAY (0 the year's first) it searches those days of
// the year alone.
//   node bench/peers/astronomy_engine_riseset.js riseset|twilight YEAR LAT LON [FIRST_DAY LAST_DAY]
'use strict';
const Astronomy = require('astronomy-engine');

const [what, year, lat, lon] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4]),
                                Number(process.argv[5])];
const observer = new Astronomy.Observer(lat, lon, 0);
const [firstDay, lastDay] = process.argv.length > 7 ? [Number(process.argv[6]), Number(process.argv[7])] : [0, null];
const first = new Astronomy.AstroTime(new Date(Date.UTC(year, 0, 1 + firstDay)));
const last = new Astronomy.AstroTime(new Date(lastDay === null ? Date.UTC(year + 1, 0, 1) : Date.UTC(year, 0, 2 + lastDay)));
const start = process.hrtime.bigint();
let count = 0;
const dates = [];
const walk = (next) => {
    let t = first;
    for (;;) {
        const found = next(t);
        if (!found || found.ut >= last.ut)
            break;
        ++count;
        dates.push(2451545.0 + found.tt);
        t = found.AddDays(0.01);
    }
};
if (what === 'riseset') {
    for (const direction of [+1, -1])
        walk((t) => Astronomy.SearchRiseSet(Astronomy.Body.Sun, observer, direction, t, 2));
} else if (what === 'twilight') {
    for (const altitude of [-6, -12, -18])
        for (const direction of [+1, -1])
            walk((t) => Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, direction, t, 400, altitude));
} else {
    throw new Error('riseset or twilight');
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${count} ${seconds}`);
for (const date of dates)
    console.log(date.toFixed(8));

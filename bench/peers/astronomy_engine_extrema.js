// Speed peer of bench_extrema: Astronomy Engine (npm astronomy-engine, bench/
// package.json) finds the lunar apsides, the Moon's nodes or the greatest
// elongations of Mercury and Venus of a span of years and prints
// "<count> <seconds>", the seconds of the search alone, then the events'
// dates, one Julian day (TT) a line.
//   node bench/peers/astronomy_engine_extrema.js apsides|nodes|elongations FIRST_YEAR LAST_YEAR
'use strict';
const Astronomy = require('astronomy-engine');

const [what, first, last] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const begin = new Date(Date.UTC(first, 0, 1));
const end = new Astronomy.AstroTime(new Date(Date.UTC(last + 1, 0, 1)));
const start = process.hrtime.bigint();
let count = 0;
const dates = [];
if (what === 'apsides') {
    for (let a = Astronomy.SearchLunarApsis(begin); a.time.ut < end.ut; a = Astronomy.NextLunarApsis(a)) {
        ++count;
        dates.push(2451545.0 + a.time.tt);
    }
} else if (what === 'nodes') {
    for (let n = Astronomy.SearchMoonNode(begin); n.time.ut < end.ut; n = Astronomy.NextMoonNode(n)) {
        ++count;
        dates.push(2451545.0 + n.time.tt);
    }
} else if (what === 'elongations') {
    for (const body of [Astronomy.Body.Mercury, Astronomy.Body.Venus]) {
        let date = new Astronomy.AstroTime(begin);
        for (;;) {
            const e = Astronomy.SearchMaxElongation(body, date);
            if (e.time.ut >= end.ut)
                break;
            ++count;
            dates.push(2451545.0 + e.time.tt);
            date = e.time.AddDays(1);
        }
    }
} else {
    throw new Error('apsides, nodes or elongations');
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${count} ${seconds}`);
for (const date of dates)
    console.log(date.toFixed(8));

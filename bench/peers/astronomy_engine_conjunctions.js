// Speed peer of bench_conjunctions: Astronomy Engine (npm astronomy-engine,
// bench/package.json) finds the conjunctions and oppositions with the Sun of
// the listed planets over a span of years with SearchRelativeLongitude (its
// heliocentric relative longitudes 0 and 180 degrees) and prints
// "<count> <seconds>", the seconds of the search alone, then the events'
// dates, one Julian day (TT) a line.
//   node bench/peers/astronomy_engine_conjunctions.js FIRST_YEAR LAST_YEAR Mercury,Venus,...
'use strict';
const Astronomy = require('astronomy-engine');

const [first, last, bodies] = [Number(process.argv[2]), Number(process.argv[3]), process.argv[4].split(',')];
const start = process.hrtime.bigint();
const begin = Astronomy.MakeTime(new Date(Date.UTC(first, 0, 1)));
const end = Astronomy.MakeTime(new Date(Date.UTC(last + 1, 0, 1)));
let count = 0;
const dates = [];
for (const body of bodies) {
    for (const target of [0, 180]) {
        let t = begin;
        for (;;) {
            const found = Astronomy.SearchRelativeLongitude(body, target, t);
            if (found.ut >= end.ut)
                break;
            ++count;
            dates.push(2451545.0 + found.tt);
            t = found.AddDays(1);
        }
    }
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${count} ${seconds}`);
for (const date of dates)
    console.log(date.toFixed(8));

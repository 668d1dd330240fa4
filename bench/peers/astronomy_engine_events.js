// Speed peer of bench_events: Astronomy Engine (npm astronomy-engine, bench/
// package.json) finds the moon quarters or the seasons of a span of years and
// prints "<count> <seconds>", the seconds of the search alone, then the
// events' dates, one Julian day (TT) a line.
//   node bench/peers/astronomy_engine_events.js phases|seasons FIRST_YEAR LAST_YEAR
'use strict';
const Astronomy = require('astronomy-engine');

const [what, first, last] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const start = process.hrtime.bigint();
let count = 0;
const dates = [];
if (what === 'phases') {
    const end = new Astronomy.AstroTime(new Date(Date.UTC(last + 1, 0, 1)));
    let quarter = Astronomy.SearchMoonQuarter(new Date(Date.UTC(first, 0, 1)));
    while (quarter.time.ut < end.ut) {
        ++count;
        dates.push(2451545.0 + quarter.time.tt);
        quarter = Astronomy.NextMoonQuarter(quarter);
    }
} else if (what === 'seasons') {
    for (let year = first; year <= last; ++year) {
        const s = Astronomy.Seasons(year);
        for (const time of [s.mar_equinox, s.jun_solstice, s.sep_equinox, s.dec_solstice]) {
            ++count;
            dates.push(2451545.0 + time.tt);
        }
    }
} else {
    throw new Error('phases or seasons');
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${count} ${seconds}`);
for (const date of dates)
    console.log(date.toFixed(8));

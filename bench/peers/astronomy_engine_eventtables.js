// Speed peer of bench_eventtables: Astronomy Engine (npm astronomy-engine,
// bench/package.json) finds, over one year at a place, the risings and
// settings (SearchRiseSet) and upper transits (SearchHourAngle 0) of the Sun
// and the Moon and the Sun's six twilight crossings (SearchAltitude at -6, -12
// and -18 degrees), the events of the daily "RiseTransitSet" and twilight
// "RiseSet" tables, and prints "<count> <seconds>", the seconds of the searches
// alone, then the events' dates, one Julian day (UT) a line. With FIRST_DAY and
// LAST_DAY (0 the year's first) it searches those days of the year alone.
//   node bench/peers/astronomy_engine_eventtables.js YEAR LAT LON [FIRST_DAY LAST_DAY]
'use strict';
const Astronomy = require('astronomy-engine');

const [year, lat, lon] = [Number(process.argv[2]), Number(process.argv[3]), Number(process.argv[4])];
const observer = new Astronomy.Observer(lat, lon, 0);
const [firstDay, lastDay] = process.argv.length > 6 ? [Number(process.argv[5]), Number(process.argv[6])] : [0, null];
const first = new Astronomy.AstroTime(new Date(Date.UTC(year, 0, 1 + firstDay)));
const last = new Astronomy.AstroTime(new Date(lastDay === null ? Date.UTC(year + 1, 0, 1) : Date.UTC(year, 0, 2 + lastDay)));
const start = process.hrtime.bigint();
let count = 0;
const dates = [];
const walk = (next, after) => {
    let t = first;
    for (;;) {
        const found = next(t);
        const time = found && (found.time || found);
        if (!time || time.ut >= last.ut)
            break;
        ++count;
        dates.push(2451545.0 + time.ut);
        t = time.AddDays(after);
    }
};
for (const body of [Astronomy.Body.Sun, Astronomy.Body.Moon]) {
    for (const direction of [+1, -1])
        walk((t) => Astronomy.SearchRiseSet(body, observer, direction, t, 2), 0.01);
    walk((t) => Astronomy.SearchHourAngle(body, observer, 0, t), 0.5);
}
for (const altitude of [-6, -12, -18])
    for (const direction of [+1, -1])
        walk((t) => Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, direction, t, 400, altitude), 0.01);
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${count} ${seconds}`);
for (const date of dates)
    console.log(date.toFixed(8));

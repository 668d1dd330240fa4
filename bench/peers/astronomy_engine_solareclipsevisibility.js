// Speed peer of bench_solareclipsevisibility: Astronomy Engine (npm
// astronomy-engine, bench/package.json) searches the local solar eclipse
// following 2024-04-07 at 336 places (latitudes -65 to 65 by 10 degrees,
// longitudes -180 to 165 by 15, height 0) and prints "<count> <seconds>": the
// places where it is the eclipse of 2024-04-08, the seconds of the searches,
// then those places one a line ("place" and the index of the place).
// The benchmark's search name and years are taken and left aside; with FIRST
// and LAST after them it searches the places FIRST to LAST alone (0 to 335,
// latitude by latitude from the south, each from the west).
//   node bench/peers/astronomy_engine_solareclipsevisibility.js [visibility FIRST_YEAR LAST_YEAR [FIRST LAST]]
'use strict';
const Astronomy = require('astronomy-engine');

const peak = Astronomy.MakeTime(new Date('2024-04-08T18:17:00Z'));
const from = new Date('2024-04-07T00:00:00Z');
const start = process.hrtime.bigint();
const [firstPlace, lastPlace] = process.argv.length > 6 ? [Number(process.argv[5]), Number(process.argv[6])] : [0, 335];
let count = 0;
let place = 0;
const seen = [];
for (let lat = -65; lat <= 65; lat += 10)
    for (let lon = -180; lon < 180; lon += 15, ++place) {
        if (place < firstPlace || place > lastPlace)
            continue;
        const e = Astronomy.SearchLocalSolarEclipse(from, new Astronomy.Observer(lat, lon, 0));
        if (Math.abs(e.peak.time.tt - peak.tt) < 1) {
            ++count;
            seen.push(place);
        }
    }
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${count} ${seconds}`);
for (const p of seen)
    console.log(`place ${p}`);

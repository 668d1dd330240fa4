// The peaks of four central solar eclipses by Astronomy Engine's
// SearchGlobalSolarEclipse (npm astronomy-engine), printed as a C++
// initialiser: TT Julian day of the peak, latitude and longitude (degrees).
// Run: NODE_PATH=<checkout>/bench/node_modules node tests/astro/reference/astronomy_engine_peaks.js > tests/astro/reference/astronomy_engine_peaks.inc
// With "local": the local eclipses of 2017-08-21 and 2024-04-08 at the places
// below, each {place, kind (0 partial, 1 annular, 2 total), obscuration, TT
// Julian days of P1, U1, greatest, U4, P4 (0 when absent), Sun's altitude at
// greatest (degrees)} (> tests/astro/reference/astronomy_engine_local.inc).
// With "grid": the 2024-04-08 eclipse at 336 places (> tests/astro/reference/astronomy_engine_grid.inc).
const Astronomy = require('astronomy-engine');
const kinds = {partial: 0, annular: 1, total: 2, hybrid: 3};
const jd = (time) => (time.tt + 2451545.0).toFixed(9);
if (process.argv[2] === 'local') {
    // longitude, latitude (degrees), height (m)
    const places = require('./local_eclipse_places.json');
    console.log('// NODE_PATH=<checkout>/bench/node_modules node tests/astro/reference/astronomy_engine_peaks.js local (npm astronomy-engine)');
    for (let i = 0; i < places.length; ++i) {
        const [lon, lat, h] = places[i];
        const observer = new Astronomy.Observer(lat, lon, h);
        for (const s of ['2017-08-14', '2024-04-01']) {
            const e = Astronomy.SearchLocalSolarEclipse(new Date(s + 'T00:00:00Z'), observer);
            const t = (ev) => (ev ? jd(ev.time) : '0');
            console.log(`{${i}, ${kinds[e.kind]}, ${e.obscuration.toFixed(6)}, {${t(e.partial_begin)}, ${t(e.total_begin)}, ${t(e.peak)}, ${t(e.total_end)}, ${t(e.partial_end)}}, ${e.peak.altitude.toFixed(4)}},`);
        }
    }
    process.exit(0);
}
if (process.argv[2] === 'grid') {
    // Places every 10 degrees of latitude from -65 to 65 and 15 degrees of
    // longitude from -180 to 165, height 0; for each, whether the local search
    // from 2024-04-07 finds the eclipse of 2024-04-08 (its peak within a day),
    // and the Sun's airless altitude (degrees) at the local P1 and P4, found by
    // a one-minute scan of the topocentric separation against the sum of the
    // radii (99 when the place never enters the penumbra).
    console.log('// NODE_PATH=<checkout>/bench/node_modules node tests/astro/reference/astronomy_engine_peaks.js grid (npm astronomy-engine)');
    const peak = Astronomy.SearchGlobalSolarEclipse(new Date('2024-04-01T00:00:00Z')).peak;
    const inside = (time, observer) => {
        const sun = Astronomy.Equator(Astronomy.Body.Sun, time, observer, true, true);
        const moon = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
        const sep = Astronomy.AngleBetween(sun.vec, moon.vec);
        const rs = Math.asin(695700 / (sun.dist * Astronomy.KM_PER_AU)) * 180 / Math.PI;
        const rm = Math.asin(1737.4 / (moon.dist * Astronomy.KM_PER_AU)) * 180 / Math.PI;
        return sep < rs + rm;
    };
    const altitude = (time, observer) => {
        const sun = Astronomy.Equator(Astronomy.Body.Sun, time, observer, true, true);
        return Astronomy.Horizon(time, observer, sun.ra, sun.dec).altitude;
    };
    for (let lat = -65; lat <= 65; lat += 10) {
        for (let lon = -180; lon < 180; lon += 15) {
            const observer = new Astronomy.Observer(lat, lon, 0);
            const e = Astronomy.SearchLocalSolarEclipse(new Date('2024-04-07T00:00:00Z'), observer);
            const found = Math.abs(e.peak.time.tt - peak.tt) < 1 ? 1 : 0;
            let first = null, last = null;
            for (let m = -240; m <= 240; ++m) {
                const time = peak.AddDays(m / 1440);
                if (inside(time, observer)) {
                    if (first === null) first = time;
                    last = time;
                }
            }
            const a1 = first === null ? 99 : altitude(first, observer);
            const a4 = last === null ? 99 : altitude(last, observer);
            console.log(`{${lon}, ${lat}, ${found}, ${a1.toFixed(3)}, ${a4.toFixed(3)}},`);
        }
    }
    process.exit(0);
}
const starts = ['2024-04-01', '2023-10-07', '2023-04-13', '2017-08-14'];
console.log('// NODE_PATH=<checkout>/bench/node_modules node tests/astro/reference/astronomy_engine_peaks.js (npm astronomy-engine)');
for (const s of starts) {
    const e = Astronomy.SearchGlobalSolarEclipse(new Date(s + 'T00:00:00Z'));
    console.log(`{${(e.peak.tt + 2451545.0).toFixed(9)}, ${e.latitude.toFixed(6)}, ${e.longitude.toFixed(6)}},`);
}

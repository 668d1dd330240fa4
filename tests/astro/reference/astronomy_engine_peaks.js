// The peaks of four central solar eclipses by Astronomy Engine's
// SearchGlobalSolarEclipse (npm astronomy-engine), printed as a C++
// initialiser: TT Julian day of the peak, latitude and longitude (degrees).
// Run: NODE_PATH=<checkout>/bench/node_modules node tests/astro/reference/astronomy_engine_peaks.js > tests/astro/reference/astronomy_engine_peaks.inc
// With the argument "all": every eclipse whose peak lies in 1960-2059, each
// {TT Julian day of the peak, kind (0 partial, 1 annular, 2 total, 3 hybrid)}
// (> tests/astro/reference/astronomy_engine_eclipses.inc).
// With "local": the local eclipses of 2017-08-21 and 2024-04-08 at the places
// below, each {place, kind (0 partial, 1 annular, 2 total), obscuration, TT
// Julian days of P1, U1, greatest, U4, P4 (0 when absent), Sun's altitude at
// greatest (degrees)} (> tests/astro/reference/astronomy_engine_local.inc).
const Astronomy = require('astronomy-engine');
const kinds = {partial: 0, annular: 1, total: 2, hybrid: 3};
const jd = (time) => (time.tt + 2451545.0).toFixed(9);
if (process.argv[2] === 'all') {
    console.log('// NODE_PATH=<checkout>/bench/node_modules node tests/astro/reference/astronomy_engine_peaks.js all (npm astronomy-engine)');
    let e = Astronomy.SearchGlobalSolarEclipse(new Date('1960-01-01T00:00:00Z'));
    while (e.peak.tt + 2451545.0 < 2473459.5) {
        console.log(`{${jd(e.peak)}, ${kinds[e.kind]}},`);
        e = Astronomy.NextGlobalSolarEclipse(e.peak);
    }
    process.exit(0);
}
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
            console.log(`{${i}, ${kinds[e.kind]}, ${e.obscuration.toFixed(6)}, ${t(e.partial_begin)}, ${t(e.total_begin)}, ${t(e.peak)}, ${t(e.total_end)}, ${t(e.partial_end)}, ${e.peak.altitude.toFixed(4)}},`);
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

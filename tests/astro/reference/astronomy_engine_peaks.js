// The peaks of four central solar eclipses by Astronomy Engine's
// SearchGlobalSolarEclipse (npm astronomy-engine), printed as a C++
// initialiser: TT Julian day of the peak, latitude and longitude (degrees).
// Run: NODE_PATH=<checkout>/bench/node_modules node tests/astro/reference/astronomy_engine_peaks.js > tests/astro/reference/astronomy_engine_peaks.inc
const Astronomy = require('astronomy-engine');
const starts = ['2024-04-01', '2023-10-07', '2023-04-13', '2017-08-14'];
console.log('// NODE_PATH=<checkout>/bench/node_modules node tests/astro/reference/astronomy_engine_peaks.js (npm astronomy-engine)');
for (const s of starts) {
    const e = Astronomy.SearchGlobalSolarEclipse(new Date(s + 'T00:00:00Z'));
    console.log(`{${(e.peak.tt + 2451545.0).toFixed(9)}, ${e.latitude.toFixed(6)}, ${e.longitude.toFixed(6)}},`);
}

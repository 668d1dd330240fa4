// Writes astronomy_engine_laws.inc and astronomy_engine_daily.inc beside this
// script from Astronomy Engine's Illumination (npm astronomy-engine 2.1.19,
// installed in bench/ by scripts/install-deps.sh):
//   NODE_PATH=bench/node_modules node tests/phenomena/magnitude/reference/make_astronomy_engine_reference.js
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('astronomy-engine');

const header = (what) =>
    '// Made by NODE_PATH=bench/node_modules node tests/phenomena/magnitude/reference/' +
    'make_astronomy_engine_reference.js (npm astronomy-engine ' + JSON.parse(fs.readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version +
    ', nodejs): ' + what + '\n';

const bodies = [[199, A.Body.Mercury], [299, A.Body.Venus], [499, A.Body.Mars], [599, A.Body.Jupiter],
                [899, A.Body.Neptune]];
const j2000 = 2451545.0;
const first = 2436934.5; // 1960-01-01 0h TT
const days = 36525;      // to 2059-12-31

// The law check: 2000 dates spread over 1960-2059, every body at each.
let laws = header('TT Julian day, NAIF code, phase_angle (deg), helio_dist (au), geo_dist (au), mag.');
for (let k = 0; k < 2000; ++k) {
    const jd = first + 0.37 + k * 18.26;
    const time = A.AstroTime.FromTerrestrialTime(jd - j2000);
    for (const [code, body] of bodies) {
        const i = A.Illumination(body, time);
        laws += `{${jd}, ${code}, ${i.phase_angle}, ${i.helio_dist}, ${i.geo_dist}, ${i.mag}},\n`;
    }
}
fs.writeFileSync(path.join(__dirname, 'astronomy_engine_laws.inc'), laws);

// Daily at 0h TT, 1960-2059: the magnitudes of the five bodies.
let daily = header('daily from JD 2436934.5 TT, the magnitudes of Mercury, Venus, Mars, Jupiter, Neptune.');
for (let d = 0; d < days; ++d) {
    const time = A.AstroTime.FromTerrestrialTime(first + d - j2000);
    daily += '{' + bodies.map(([, body]) => A.Illumination(body, time).mag.toFixed(5)).join(',') + '},\n';
}
fs.writeFileSync(path.join(__dirname, 'astronomy_engine_daily.inc'), daily);

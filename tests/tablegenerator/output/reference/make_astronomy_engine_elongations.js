// The greatest elongations of Mercury and Venus from 2000 to 2029 by Astronomy
// Engine's SearchMaxElongation (npm astronomy-engine, bench/package.json), as
// lines "{body, TT Julian day, morning (1) or evening (0), elongation in degrees},".
//   NODE_PATH=bench/node_modules node tests/tablegenerator/output/reference/make_astronomy_engine_elongations.js \
//     > tests/tablegenerator/output/reference/astronomyengineelongations.inc
'use strict';
const Astronomy = require('astronomy-engine');

const end = new Astronomy.AstroTime(new Date(Date.UTC(2030, 0, 1)));
const version = JSON.parse(require('fs').readFileSync(require.resolve('astronomy-engine').replace(/[^/]*$/, '') + 'package.json')).version;
console.log('// Made by NODE_PATH=bench/node_modules node tests/tablegenerator/output/reference/' +
            'make_astronomy_engine_elongations.js (npm astronomy-engine ' + version +
            '), 2000-2029: body, TT Julian day, morning, elongation (deg).');
for (const [code, body] of [[199, Astronomy.Body.Mercury], [299, Astronomy.Body.Venus]]) {
    let date = new Astronomy.AstroTime(new Date(Date.UTC(2000, 0, 1)));
    for (;;) {
        const e = Astronomy.SearchMaxElongation(body, date);
        if (e.time.ut >= end.ut)
            break;
        console.log('{' + code + ', ' + (e.time.tt + 2451545.0).toFixed(8) + ', ' +
                    (e.visibility === 'morning' ? 1 : 0) + ', ' + e.elongation.toFixed(6) + '},');
        date = e.time.AddDays(1);
    }
}

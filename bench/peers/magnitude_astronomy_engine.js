// Astronomy Engine's Illumination over n daily dates from JD 2436934.5 TT for
// one body (Venus, Saturn or Moon); prints the seconds of the loop alone.
//   NODE_PATH=bench/node_modules node bench/peers/magnitude_astronomy_engine.js Venus 36500
'use strict';
const A = require('astronomy-engine');
const body = A.Body[process.argv[2]];
const n = Number(process.argv[3]);
const times = [];
for (let d = 0; d < n; ++d)
    times.push(A.AstroTime.FromTerrestrialTime(2436934.5 + d - 2451545.0));
let sum = 0;
const start = process.hrtime.bigint();
for (const t of times)
    sum += A.Illumination(body, t).mag;
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
if (!Number.isFinite(sum))
    throw new Error('non-finite magnitude');
console.log(seconds);

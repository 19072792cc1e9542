// break_infinity.js's side of the comparison (run.sh): the same operations on the
// same operands (operands.txt, written by bench_peers), the same count, a result sink.
//
//   node theirs.js DIR COUNT        prints "name ns_per_op" per operation
'use strict';
const fs = require('fs');
const path = require('path');
const Decimal = require(path.join(process.env.BI_MODULES || path.join(__dirname, 'node_modules'), 'break_infinity.js'));

const [dir, countText] = process.argv.slice(2);
const count = Number(countText);
if (!dir || !Number.isInteger(count) || count <= 0) {
    console.error('usage: node theirs.js DIR COUNT');
    process.exit(2);
}

// Our exponent counts thousands: m x 1000^e is m x 10^(3e).
const sets = {};
const lines = fs.readFileSync(path.join(dir, 'operands.txt'), 'utf8').split('\n');
for (let i = 0; i < lines.length;) {
    const [name, n] = lines[i++].split(' ');
    if (!name)
        continue;
    const set = [];
    for (let k = 0; k < Number(n); ++k) {
        const [m1, e1, m2, e2] = lines[i++].split(' ').map(Number);
        set.push({ a: Decimal.fromMantissaExponent(m1, 3 * e1), b: Decimal.fromMantissaExponent(m2, 3 * e2) });
    }
    sets[name] = set;
}

const ops = {
    add: (o) => o.a.add(o.b).m,
    subtract_larger: (o) => o.a.sub(o.b).m,
    multiply: (o) => o.a.mul(o.b).m,
    divide: (o) => o.a.div(o.b).m,
    compare: (o) => (o.a.gte(o.b) ? 1 : 0),
    text: (o) => o.a.toString().length,
};

let sink = 0;
function run(set, op, n) {
    const mask = set.length - 1;
    let s = 0;
    for (let i = 0; i < n; ++i)
        s += op(set[i & mask]);
    sink += s;
}

for (const [name, op] of Object.entries(ops)) {
    const set = sets[name];
    run(set, op, Math.max(1, count >> 2)); // let the JIT settle first
    const start = process.hrtime.bigint();
    run(set, op, count);
    const ns = Number(process.hrtime.bigint() - start) / count;
    console.log(`${name} ${ns}`);
}
if (Number.isNaN(sink))
    console.error('sink', sink);

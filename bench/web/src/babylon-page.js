// The arena scene the way a web developer would write it with Babylon.js and Havok.
import { Engine } from '@babylonjs/core/Engines/engine.js';
import { Scene } from '@babylonjs/core/scene.js';
import { FreeCamera } from '@babylonjs/core/Cameras/freeCamera.js';
import { HemisphericLight } from '@babylonjs/core/Lights/hemisphericLight.js';
import { DirectionalLight } from '@babylonjs/core/Lights/directionalLight.js';
import { Vector3 } from '@babylonjs/core/Maths/math.vector.js';
import { Color3, Color4 } from '@babylonjs/core/Maths/math.color.js';
import { StandardMaterial } from '@babylonjs/core/Materials/standardMaterial.js';
import { CreateSphere } from '@babylonjs/core/Meshes/Builders/sphereBuilder.js';
import { CreateBox } from '@babylonjs/core/Meshes/Builders/boxBuilder.js';
import { CreateCylinder } from '@babylonjs/core/Meshes/Builders/cylinderBuilder.js';
import { HavokPlugin } from '@babylonjs/core/Physics/v2/Plugins/havokPlugin.js';
import { PhysicsAggregate } from '@babylonjs/core/Physics/v2/physicsAggregate.js';
import { PhysicsShapeType } from '@babylonjs/core/Physics/v2/IPhysicsEnginePlugin.js';
import { RegisterPhysicsV2PhysicsEngineComponent } from '@babylonjs/core/Physics/v2/physicsEngineComponent.pure.js';
import { RegisterJoinedPhysicsEngineComponent } from '@babylonjs/core/Physics/joinedPhysicsEngineComponent.pure.js';
import HavokPhysics from '@babylonjs/havok';
import * as A from './arena.js';

RegisterJoinedPhysicsEngineComponent();
RegisterPhysicsV2PhysicsEngineComponent();

const hex = (c) => Color3.FromHexString('#' + c.toString(16).padStart(6, '0'));
const havok = await HavokPhysics({ locateFile: () => 'HavokPhysics.wasm' });
const canvas = document.getElementById('canvas');
const engine = new Engine(canvas, false, { adaptToDeviceRatio: true });
const scene = new Scene(engine);
scene.clearColor = Color4.FromColor3(hex(A.sky));
scene.enablePhysics(new Vector3(0, -9.81, 0), new HavokPlugin(true, havok));

const hemi = new HemisphericLight('fill', new Vector3(0, 1, 0), scene);
hemi.groundColor = hex(0x8fa6c8);
hemi.intensity = 0.6;
const sun = new DirectionalLight('sun', new Vector3(0.4, -1, 0.3), scene);
sun.diffuse = hex(0xfff5e0);
sun.intensity = 0.8;

const camera = new FreeCamera('camera', new Vector3(...A.camera.offset), scene);
camera.rotation.x = A.camera.pitchDeg * Math.PI / 180;
camera.fov = A.camera.fovDeg * Math.PI / 180;
camera.minZ = 0.1;

const material = (c, shine = 0) => {
  const m = new StandardMaterial('m' + c, scene);
  m.diffuseColor = hex(c);
  m.specularColor = shine ? new Color3(0.3, 0.3, 0.3) : Color3.Black();
  m.specularPower = 40;
  return m;
};

const floor = CreateCylinder('floor', { diameter: 2 * A.floorRadius, height: A.floorDepth, tessellation: 64 }, scene);
floor.position.y = -A.floorDepth / 2;
floor.material = material(A.floorColor);
new PhysicsAggregate(floor, PhysicsShapeType.CYLINDER, { mass: 0, friction: 0.05 }, scene);

const wallMaterial = material(A.wallColor);
for (const w of A.wallPlaces()) {
  const m = CreateBox('wall', { width: A.wall.length, height: A.wall.height, depth: A.wall.thickness }, scene);
  m.position.set(w.x, A.wall.height / 2, w.z);
  m.rotation.y = w.turn;
  m.material = wallMaterial;
  new PhysicsAggregate(m, PhysicsShapeType.BOX, { mass: 0 }, scene);
}

const bodies = A.startPlaces().map((p, i) => {
  const mesh = CreateSphere('ball', { diameter: 2 * A.bodyRadius, segments: 16 }, scene);
  mesh.position.set(p.x, A.bodyRadius, p.z);
  mesh.material = material(A.colors[i % A.colors.length], 1);
  const agg = new PhysicsAggregate(mesh, PhysicsShapeType.SPHERE, { mass: 1, friction: 0.05, restitution: 0.6 }, scene);
  agg.body.setLinearDamping(1.45);
  return { mesh, body: agg.body };
});

const steer = A.steering();
const impulse = new Vector3();
A.frameLoop((frame) => {
  bodies.forEach(({ mesh, body }, i) => {
    const push = steer(i, mesh.position, frame);
    impulse.set(push.x, 0, push.z);
    body.applyImpulse(impulse, mesh.position);
  });
  const p = bodies[0].mesh.position;
  camera.position.set(p.x + A.camera.offset[0], A.camera.offset[1], p.z + A.camera.offset[2]);
  scene.render();
}, (frame) => engine.runRenderLoop(frame));

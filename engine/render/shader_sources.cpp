// Shading model, kept light for a software rasteriser: hemispheric ambient
// (sky colour from above, ground colour from below) plus one directional
// sun, a darkening towards the ground on walls and sides (shapes meet the
// ground in shade, a cheap stand-in for ambient occlusion), up to 8
// point/spot lights per object, vertex colour x material colour x texture,
// a per-vertex glow (lamps keep their colour in the dark), emission on top,
// and exponential-squared fog towards the horizon colour.
// Flat-shaded meshes give the faceted low-poly look.

#include "engine/render/shader_sources.h"

namespace engine::shaders {

// The attribute locations are a contract with whatever sets up the mesh's vertex array. Ambient
// goes by the normal's height: straight up takes the sky colour, straight down the ground colour,
// a wall the mean of both. The sun term wraps slightly past the edge, so a face at right angles to
// the sun still gets a tenth of it. vFog is the share of the surface's own colour that survives:
// density 0.01 at distance 100 gives exp(-1), about 0.37. For vGlow, a sun of 0.5 leaves half the
// glow, aGlow x 0.8.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aGlow;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;
uniform vec3 uCameraPos;
uniform vec4 uFog;  // rgb colour, a density (0: none)
#ifdef LIT
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;  // colour x intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#endif

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vFog;
out float vGlow;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vec3 n = normalize(uNormalMatrix * aNormal);
  vNormal = n;
  vUv = aUv * uMainTexST.xy + uMainTexST.zw;
  vColor = aColor;
#ifdef LIT
  // Ambient and sun per vertex: flat-shaded faces have one normal, so this
  // is exact for them and spares the per-pixel work a software rasteriser
  // pays dearly for.
  vLight = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, uSunDir) * 0.9 + 0.1, 0.0);
#else
  vLight = vec3(1.0);
#endif
  float fd = uFog.a * length(world.xyz - uCameraPos);
  vFog = exp(-fd * fd);
#ifdef LIT
  // A glowing vertex (a lamp) looks like paint in full sun (0.7 and more)
  // and shows its colour brighter than full strength under the moon (0.3
  // and less): lamps glow at night, in the same draw as the car.
  float sun = max(uSunColor.r, max(uSunColor.g, uSunColor.b));
  vGlow = aGlow * 1.6 * clamp((0.7 - sun) * 2.5, 0.0, 1.0);
#else
  vGlow = 0.0;
#endif
  gl_Position = uViewProj * world;
}
)";

// The order of the light terms matters. Foot shading scales ambient and sun alone, so point lights
// added later keep full strength near the ground; a wall's foot gets 0.65 of its light.
// Attenuation is (1 - d^2 / range^2)^2: halfway to the range it is 0.75 squared, about 0.56, and
// at the range it is exactly 0, so dropping a light out of reach leaves no visible edge. The glow
// is a floor under the total, not an addition. Emission ignores albedo and light, yet fades into
// fog, which leaves alpha untouched.
const char* const kSurfaceFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vFog;
in float vGlow;
out vec4 fragColor;

uniform vec4 uColor;
uniform sampler2D uMainTex;  // read only when TEXTURED
uniform vec3 uEmission;
uniform vec4 uFog;
#ifdef LIT
uniform float uGround;  // height of the ground the darkening starts from
#endif

#if defined(LIT) && POINT_LIGHTS > 0
// This object's point and spot lights (the renderer picks them per draw and
// pads unused slots with black lights). The loop has a fixed count so it
// unrolls: a loop over a uniform count costs llvmpipe dearly even at 0.
uniform vec4 uLightPos[POINT_LIGHTS];    // xyz position, w 1 / range^2
uniform vec4 uLightColor[POINT_LIGHTS];  // rgb colour x intensity, w cos of the outer cone (-2: a point light)
uniform vec4 uLightDir[POINT_LIGHTS];    // xyz spot direction, w cos of the inner cone
#endif

void main() {
  vec4 albedo = uColor * vColor;
#ifdef TEXTURED
  albedo *= texture(uMainTex, vUv);
#endif
  vec3 light = vLight;
#ifdef LIT
  // Up to 35 % darker at the foot of a wall, a trunk or a wheel, fading out
  // by 1.7 m up; faces turned to the sky keep their light.
  float foot = clamp((vWorldPos.y - uGround) * 0.6, 0.0, 1.0);
  light *= mix(1.0, mix(0.65, 1.0, foot), clamp(1.0 - vNormal.y, 0.0, 1.0));
#endif
#if defined(LIT) && POINT_LIGHTS > 0
  {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    for (int i = 0; i < POINT_LIGHTS; ++i) {
      vec3 d = uLightPos[i].xyz - vWorldPos;
      float d2 = dot(d, d);
      float att = clamp(1.0 - d2 * uLightPos[i].w, 0.0, 1.0);
      att *= att;
      vec3 l = d * inversesqrt(max(d2, 1e-6));
      float ndl = max(dot(n, l) * 0.8 + 0.2, 0.0);
      float spot = 1.0;
      if (uLightColor[i].w > -1.5) spot = smoothstep(uLightColor[i].w, uLightDir[i].w, dot(-l, uLightDir[i].xyz));
      light += uLightColor[i].rgb * (ndl * att * spot);
    }
  }
#endif
#ifdef LIT
  light = max(light, vec3(vGlow));  // lamps (see vGlow)
#endif
  vec3 color = albedo.rgb * light + uEmission;
  fragColor = vec4(mix(uFog.rgb, color, vFog), albedo.a);
}
)";

// The sky is a low dome whose colours are worked out per vertex (a pixel
// costs nothing beyond the interpolation), a billboard for the sun or moon,
// and points for the stars; all at the far plane, behind everything drawn.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewRotProj;  // projection x view without the camera's position
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
  vec3 dir = normalize(aDirection);
  float h = dir.y;
  vec3 color = h >= 0.0 ? mix(uHorizon, uZenith, sqrt(h)) : mix(uHorizon, uGround, sqrt(min(-h * 5.0, 1.0)));
  float s = max(dot(dir, uSunDir), 0.0);
  float s2 = s * s;
  color += uSunColor * (0.12 * s2 * s2 * s2);
  vColor = color;
  gl_Position = (uViewRotProj * vec4(dir, 1.0)).xyww;
}
)";

// The interpolated dome colour is final: fog is not applied, since the horizon colour is already
// part of the gradient.
const char* const kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Needs no vertex buffer: gl_VertexID 0 to 3 yields the corners (-1,-1), (1,-1), (-1,1), (1,1), in
// triangle strip order. The cross product with the y axis shrinks to nothing for a sun straight
// overhead, hence the fixed side vector near the vertical. uSunDir must have unit length for uSize
// to act as a tangent. Writing w into z makes the depth 1 after the divide, which is the far
// plane.
const char* const kSunVertex = R"(
uniform mat4 uViewRotProj;
uniform vec3 uSunDir;
uniform float uSize;  // half-width of the billboard, as a tangent
out vec2 vCorner;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 side = normalize(abs(uSunDir.y) < 0.99 ? cross(vec3(0.0, 1.0, 0.0), uSunDir) : vec3(1.0, 0.0, 0.0));
  vec3 up = cross(uSunDir, side);
  vec3 dir = uSunDir + (side * c.x + up * c.y) * uSize;
  vCorner = c;
  gl_Position = (uViewRotProj * vec4(dir, 1.0)).xyww;
}
)";

// Meant for additive blending, where black leaves the sky as it is. The disc is solid up to 92 %
// of uDisc and softens over the rest. The factor 1 - r * r brings the glow to zero at r = 1, so
// the billboard's square outline stays invisible; in the corners, where r exceeds 1, it turns
// negative and max cuts it off.
const char* const kSunFragment = R"(
in vec2 vCorner;
out vec4 fragColor;
uniform vec3 uSunColor;
uniform float uDisc;  // disc radius as a fraction of the billboard
void main() {
  float r = length(vCorner);
  float disc = 1.0 - smoothstep(uDisc * 0.92, uDisc, r);
  float glow = 0.35 * exp(-r * r * 9.0) * (1.0 - r * r);
  fragColor = vec4(uSunColor * (disc + max(glow, 0.0)), 1.0);
}
)";

const char* const kStarVertex = R"(
layout(location = 0) in vec4 aStar;  // direction, brightness
uniform mat4 uViewRotProj;
uniform mat3 uSkyRotation;
uniform float uStars;
out float vBright;
void main() {
  vec3 dir = uSkyRotation * aStar.xyz;
  vBright = aStar.w * uStars * smoothstep(0.02, 0.25, dir.y);
  gl_PointSize = 1.0 + 1.5 * aStar.w;
  gl_Position = (uViewRotProj * vec4(dir, 1.0)).xyww;
}
)";

// Added to the dome, so a star faded to 0 changes nothing.
const char* const kStarFragment = R"(
in float vBright;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(vBright), 1.0); }
)";

// Turns a centre and a corner into a quad facing the camera. The size is the full width: 2 puts
// the edges 1 unit either side of the centre, provided the camera vectors have unit length. Corner
// (-1,-1) maps to uv (0,0).
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec3 aCornerSize;  // corner xy in -1..1, size
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;

void main() {
  vec3 world = aCenter + (uCameraRight * aCornerSize.x + uCameraUp * aCornerSize.y) * (0.5 * aCornerSize.z);
  vUv = aCornerSize.xy * 0.5 + 0.5;
  vColor = aColor;
  vWorldPos = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// uAdditive has to match the blend mode set for the draw. The additive branch multiplies alpha in
// itself and writes 1, so a blend that scales by source alpha does not apply it twice. The other
// branch fogs the colour and leaves alpha for the blend.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
out vec4 fragColor;

uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform int uAdditive;

void main() {
  vec4 c = vColor * texture(uMainTex, vUv);
  float f = 1.0;
  if (uFog.a > 0.0) {
    float fd = uFog.a * length(vWorldPos - uCameraPos);
    f = exp(-fd * fd);
  }
  if (uAdditive != 0) {
    // Added light fades into fog rather than tinting it.
    fragColor = vec4(c.rgb * c.a * f, 1.0);
  } else {
    fragColor = vec4(mix(uFog.rgb, c.rgb, f), c.a);
  }
}
)";

// Soft shadows: ellipses over the ground that darken what is there (the
// blend multiplies), fading into the fog with the ground they lie on.
const char* const kBlobShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aBlob;  // ellipse coordinates -1..1, strength
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uFog;  // density (0: none)
out vec3 vBlob;
out float vFog;
void main() {
  vBlob = aBlob;
  vec3 toEye = uCameraPos - aPosition;
  float dist = length(toEye);
  float fd = uFog * dist;
  vFog = exp(-fd * fd);
  // Drawn 0.3 m towards the eye along its own ray (the same pixel, a nearer
  // depth): a blob under someone on a kerb or a pavement shows over it.
  vec3 p = aPosition + toEye * min(0.3 / max(dist, 0.001), 0.5);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The output is a factor for the ground's colour: strength 0.5 without fog halves it at the
// centre. d2 is a squared distance, so the dark core reaches to a radius of about 0.35. From the
// ellipse's edge outwards, and in thick fog, the factor is 1 and the ground stays unchanged.
const char* const kBlobShadowFragment = R"(
in vec3 vBlob;
in float vFog;
out vec4 fragColor;
void main() {
  float d2 = dot(vBlob.xy, vBlob.xy);
  float a = vBlob.z * vFog * (1.0 - smoothstep(0.12, 1.0, d2));
  fragColor = vec4(vec3(1.0 - a), 1.0);
}
)";

}  // namespace engine::shaders
